#include "platform/errors.h"

#include <cerrno>

namespace ks::platform {
namespace {

struct ErrnoMapping {
    int number;
    SystemError error;
};

constexpr ErrnoMapping kErrnoMappings[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EROFS, ERROR_WRITE_PROTECT},
    {ENODEV, ERROR_NOT_READY},
    {ENXIO, ERROR_NOT_READY},
    {ENOMEDIUM, ERROR_NOT_READY},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EWOULDBLOCK, ERROR_SHARING_VIOLATION},
    {ESTALE, ERROR_BAD_NETPATH},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},
    {ENAMETOOLONG, ERROR_INVALID_NAME},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ENOEXEC, ERROR_BAD_EXE_FORMAT},
    {EIO, ERROR_IO_DEVICE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {EPIPE, WSAECONNRESET},
    {ENOTCONN, WSAENOTCONN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
    {EHOSTDOWN, WSAEHOSTUNREACH},
};

struct ErrorText {
    SystemError error;
    const char16_t* text;
};

constexpr ErrorText kErrorTexts[] = {
    {ERROR_SUCCESS, u"Операция успешно завершена."},
    {ERROR_FILE_NOT_FOUND, u"Файл не найден."},
    {ERROR_PATH_NOT_FOUND, u"Путь не найден."},
    {ERROR_TOO_MANY_OPEN_FILES, u"Открыто слишком много файлов."},
    {ERROR_ACCESS_DENIED, u"Отказано в доступе."},
    {ERROR_INVALID_HANDLE, u"Файл не открыт."},
    {ERROR_NOT_ENOUGH_MEMORY, u"Недостаточно памяти."},
    {ERROR_WRITE_PROTECT, u"Носитель защищен от записи."},
    {ERROR_NOT_READY, u"Устройство не готово."},
    {ERROR_GEN_FAILURE, u"Сбой устройства."},
    {ERROR_SHARING_VIOLATION, u"Файл или порт занят другой программой."},
    {ERROR_BAD_NETPATH, u"Не найден сетевой путь."},
    {ERROR_FILE_EXISTS, u"Файл существует."},
    {ERROR_INVALID_PARAMETER, u"Параметр задан неверно."},
    {ERROR_BROKEN_PIPE, u"Канал был закрыт."},
    {ERROR_DISK_FULL, u"Недостаточно места на диске."},
    {ERROR_INVALID_NAME, u"Недопустимое имя файла или папки."},
    {ERROR_MOD_NOT_FOUND, u"Модуль не найден."},
    {ERROR_DIR_NOT_EMPTY, u"Папка не пуста."},
    {ERROR_ALREADY_EXISTS, u"Файл или папка уже существует."},
    {ERROR_BAD_EXE_FORMAT, u"Файл не является программой."},
    {ERROR_OPERATION_ABORTED, u"Операция прервана."},
    {ERROR_IO_DEVICE, u"Ошибка ввода-вывода."},
    {ERROR_TIMEOUT, u"Время ожидания истекло."},
    {WSAEADDRNOTAVAIL, u"Адрес недоступен."},
    {WSAENETDOWN, u"Сеть отключена."},
    {WSAENETUNREACH, u"Сеть недоступна."},
    {WSAECONNABORTED, u"Соединение прервано."},
    {WSAECONNRESET, u"Соединение закрыто другой стороной."},
    {WSAENOTCONN, u"Соединение не установлено."},
    {WSAETIMEDOUT, u"Сервер не ответил вовремя."},
    {WSAECONNREFUSED, u"Сервер отверг подключение."},
    {WSAEHOSTUNREACH, u"Сервер недоступен."},
    {WSAHOST_NOT_FOUND, u"Сервер не найден."},
};

} // namespace

SystemError ErrorFromErrno(int number) {
    for (const ErrnoMapping& mapping : kErrnoMappings) {
        if (mapping.number == number)
            return mapping.error;
    }
    return ERROR_GEN_FAILURE;
}

const char16_t* SystemErrorText(SystemError error) {
    for (const ErrorText& row : kErrorTexts) {
        if (row.error == error)
            return row.text;
    }
    return nullptr;
}

} // namespace ks::platform
