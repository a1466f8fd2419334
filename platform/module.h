#pragma once

#include "platform/errors.h"

#include <QStringView>

#include <string>

namespace ks::platform {

/// A loaded shared library.
class CModule {
public:
    CModule() = default;
    CModule(const CModule&) = delete;
    CModule& operator=(const CModule&) = delete;
    ~CModule() { Unload(); }

    /// "\any\name.dll" loads "name.so" from the module folder, never from the terminal's files,
    /// so nothing that the terminal receives can become running code.
    /// ERROR_MOD_NOT_FOUND when there is no such file, ERROR_BAD_EXE_FORMAT when it does not load.
    [[nodiscard]] SystemError Load(QStringView path);
    void Unload();
    [[nodiscard]] bool IsLoaded() const { return m_handle != nullptr; }
    /// Null when the library does not export it.
    [[nodiscard]] void* FindExport(const char* name) const;

private:
    void* m_handle = nullptr;
};

/// A library of the host's own, by its fixed file name from the host's library paths, for what
/// only some runs need. It is never unloaded: its threads and handlers may outlive any user of it.
/// Null when the host lacks it.
[[nodiscard]] void* LoadHostLibrary(const char* file);

/// Null when the library does not export it.
[[nodiscard]] void* FindHostSymbol(void* library, const char* name);

/// Sets `function` to the library's export of that name; false when it has none.
template <typename Function>
[[nodiscard]] bool FindHostExport(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(FindHostSymbol(library, name));
    return function != nullptr;
}

/// The host folder that modules come from: the executable's own, unless a test names another.
/// An empty text restores that.
void SetModuleFolder(const std::string& hostFolder);

} // namespace ks::platform
