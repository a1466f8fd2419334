#include "platform/module.h"

#include "platform/host_files.h"

#include <QString>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

namespace ks::platform {
namespace {

std::string moduleFolder;

std::string ModuleFolder() {
    if (!moduleFolder.empty())
        return moduleFolder + '/';
    std::error_code ignored;
    return HostFolderOf(std::filesystem::read_symlink("/proc/self/exe", ignored));
}

} // namespace

SystemError CModule::Load(QStringView path) {
    Unload();
    QStringView name = path.sliced(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
    if (name.endsWith(u".dll", Qt::CaseInsensitive))
        name.chop(4);
    const std::string folder = ModuleFolder();
    const std::string file = folder + name.toUtf8().toStdString() + ".so";
    if (folder.empty() || access(file.c_str(), F_OK) != 0)
        return ERROR_MOD_NOT_FOUND;
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    return IsLoaded() ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

void CModule::Unload() {
    if (IsLoaded())
        dlclose(std::exchange(m_handle, nullptr));
}

void* CModule::FindExport(const char* name) const {
    return IsLoaded() ? dlsym(m_handle, name) : nullptr;
}

void* LoadHostLibrary(const char* file) {
    return dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

void* FindHostSymbol(void* library, const char* name) {
    return dlsym(library, name);
}

void SetModuleFolder(const std::string& hostFolder) {
    moduleFolder = hostFolder;
}

} // namespace ks::platform
