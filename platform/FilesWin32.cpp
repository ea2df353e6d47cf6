#include "Files.h"

#include "WideText.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace platform {

namespace {

// The error number of the C library for a Win32 error of a file call.
int ErrorNumberOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    default: return EIO;
    }
}

} // namespace

int OpenForReading(const std::string& path, bool)
{
    // Windows has no FIFOs in the file system to wait on.
    return _wopen(Widen(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

std::FILE* OpenStream(const std::string& path, const char* mode)
{
    return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

PathKind KindOfPath(const std::string& path, bool, int& error)
{
    // A link is followed by what its target is; a dangling one still has
    // attributes of its own, which is what PathExists wants.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) {
        error = ErrorNumberOf(GetLastError());
        return PathKind::Missing;
    }
    error = 0;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Folder;
    return data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE ? PathKind::Other : PathKind::File;
}

std::string CurrentFolder()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return std::string();
    std::wstring folder(size, L'\0');
    const DWORD n = GetCurrentDirectoryW(size, &folder[0]);
    if (n == 0 || n >= size)
        return std::string();
    folder.resize(n);
    return Narrow(folder);
}

bool ChangeCurrentFolder(const std::string& folder)
{
    return SetCurrentDirectoryW(Widen(folder).c_str()) != 0;
}

bool RemoveFile(const std::string& path)
{
    return DeleteFileW(Widen(path).c_str()) != 0;
}

int CreateNewFile(const std::string& path, std::string_view bytes)
{
    const std::wstring wide = Widen(path);
    const int fd = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return errno;
    int error = 0;
    while (!bytes.empty() && error == 0) {
        const unsigned chunk =
            bytes.size() > 1u << 30 ? 1u << 30 : static_cast<unsigned>(bytes.size());
        const int n = _write(fd, bytes.data(), chunk);
        if (n < 0)
            error = errno;
        else if (n == 0)
            error = EIO; // a write of nothing would be repeated for ever
        else
            bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (_close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        _wunlink(wide.c_str());
    return error;
}

} // namespace platform
