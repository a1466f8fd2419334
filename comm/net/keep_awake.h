#pragma once

namespace ks {

class CSystemLibrary;

/// Keeps the terminal from going to sleep while long work runs. Each object is one reference: as
/// long as any lives, the adapter keeps the terminal awake, or else activity is signalled every
/// 10 seconds. Make and destroy them on the UI thread.
class CKeepAwake {
public:
    CKeepAwake();
    CKeepAwake(const CKeepAwake&) = delete;
    CKeepAwake& operator=(const CKeepAwake&) = delete;
    ~CKeepAwake();

    /// The application names its adapter at start-up, and null before it unloads it.
    static void SetAdapter(CSystemLibrary* adapter);

    /// Signals activity now, for loops that keep the UI thread from its timers. Does nothing while
    /// no reference is held. Cheap enough to call for every record, from any thread.
    static void Tick();
};

} // namespace ks
