#pragma once

#include "adapter/keyboard/keyboard_processor.h"

namespace ks {

/// A telephone keypad: a letter reports the digit key that it sits on.
class CDs3KeyboardProcessor : public CKeyboardProcessor {
public:
    CDs3KeyboardProcessor();
};

} // namespace ks
