#pragma once

#include "script/config/config_error.h"

#include <memory>
#include <vector>

namespace ks {

class CConfigStream;
class CForm;
struct CDictStructure;

/// Appends the forms and the dictionaries that the stream defines. The stream may end between any
/// two tags: a form that is still open is then dropped, while a dictionary stays as far as it got.
[[nodiscard]] ConfigFailure ReadObjectSection(CConfigStream& stream,
                                              std::vector<std::unique_ptr<CForm>>& forms,
                                              CDictStructure& dictionaries);

} // namespace ks
