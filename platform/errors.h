#pragma once

#include <cstdint>

namespace ks {

/// A host failure as scripts and peers know it: a Windows error number, 0 for none.
/// Every SystemError is also a valid result code.
using SystemError = int32_t;

inline constexpr SystemError ERROR_SUCCESS = 0;
inline constexpr SystemError ERROR_FILE_NOT_FOUND = 2;
inline constexpr SystemError ERROR_PATH_NOT_FOUND = 3;
inline constexpr SystemError ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr SystemError ERROR_ACCESS_DENIED = 5;
inline constexpr SystemError ERROR_INVALID_HANDLE = 6;
inline constexpr SystemError ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr SystemError ERROR_NOT_SAME_DEVICE = 17;
inline constexpr SystemError ERROR_WRITE_PROTECT = 19;
inline constexpr SystemError ERROR_NOT_READY = 21;
inline constexpr SystemError ERROR_GEN_FAILURE = 31;
inline constexpr SystemError ERROR_SHARING_VIOLATION = 32;
inline constexpr SystemError ERROR_BAD_NETPATH = 53;
inline constexpr SystemError ERROR_FILE_EXISTS = 80;
inline constexpr SystemError ERROR_INVALID_PARAMETER = 87;
inline constexpr SystemError ERROR_BROKEN_PIPE = 109;
inline constexpr SystemError ERROR_DISK_FULL = 112;
inline constexpr SystemError ERROR_INVALID_NAME = 123;
inline constexpr SystemError ERROR_MOD_NOT_FOUND = 126;
inline constexpr SystemError ERROR_DIR_NOT_EMPTY = 145;
inline constexpr SystemError ERROR_ALREADY_EXISTS = 183;
inline constexpr SystemError ERROR_BAD_EXE_FORMAT = 193;
inline constexpr SystemError ERROR_OPERATION_ABORTED = 995;
inline constexpr SystemError ERROR_IO_DEVICE = 1117;
inline constexpr SystemError ERROR_TIMEOUT = 1460;
inline constexpr SystemError WSAEADDRNOTAVAIL = 10049;
inline constexpr SystemError WSAENETDOWN = 10050;
inline constexpr SystemError WSAENETUNREACH = 10051;
inline constexpr SystemError WSAECONNABORTED = 10053;
inline constexpr SystemError WSAECONNRESET = 10054;
inline constexpr SystemError WSAENOTCONN = 10057;
inline constexpr SystemError WSAETIMEDOUT = 10060;
inline constexpr SystemError WSAECONNREFUSED = 10061;
inline constexpr SystemError WSAEHOSTUNREACH = 10065;
inline constexpr SystemError WSAHOST_NOT_FOUND = 11001;

namespace platform {

/// Never 0: a number that has no counterpart gives ERROR_GEN_FAILURE.
[[nodiscard]] SystemError ErrorFromErrno(int number);

/// The system's own Russian text of an error number; null when it has none.
[[nodiscard]] const char16_t* SystemErrorText(SystemError error);

} // namespace platform
} // namespace ks
