#include "platform/curl_library.h"

#include "platform/module.h"

#include <iostream>

namespace ks::platform {
namespace {

/// The version whose functions the header declares.
constexpr const char* kCurlFile = "libcurl.so.4";

const CurlLibrary* Load() {
    void* const library = LoadHostLibrary(kCurlFile);
    if (!library) {
        std::cerr << "KS: " << kCurlFile << " cannot be loaded; HTTP and FTP do not work\n";
        return nullptr;
    }
    static CurlLibrary curl;
    const bool found =
        FindHostExport(library, "curl_global_init", curl.global_init) &&
        FindHostExport(library, "curl_easy_init", curl.easy_init) &&
        FindHostExport(library, "curl_easy_setopt", curl.easy_setopt) &&
        FindHostExport(library, "curl_easy_getinfo", curl.easy_getinfo) &&
        FindHostExport(library, "curl_easy_pause", curl.easy_pause) &&
        FindHostExport(library, "curl_easy_cleanup", curl.easy_cleanup) &&
        FindHostExport(library, "curl_multi_init", curl.multi_init) &&
        FindHostExport(library, "curl_multi_add_handle", curl.multi_add_handle) &&
        FindHostExport(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
        FindHostExport(library, "curl_multi_perform", curl.multi_perform) &&
        FindHostExport(library, "curl_multi_poll", curl.multi_poll) &&
        FindHostExport(library, "curl_multi_info_read", curl.multi_info_read) &&
        FindHostExport(library, "curl_multi_cleanup", curl.multi_cleanup) &&
        FindHostExport(library, "curl_slist_append", curl.slist_append) &&
        FindHostExport(library, "curl_slist_free_all", curl.slist_free_all);
    if (!found || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::cerr << "KS: " << kCurlFile << " does not start; HTTP and FTP do not work\n";
        return nullptr;
    }
    return &curl;
}

} // namespace

const CurlLibrary* Curl() {
    static const CurlLibrary* const curl = Load();
    return curl;
}

} // namespace ks::platform
