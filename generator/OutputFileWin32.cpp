// Writing output files on Windows: the temporary file beside the target is
// made with CreateFileW, forced to the disk with FlushFileBuffers and put in
// place by MoveFileExW (replace, write-through). Win32 error codes map to
// the same cause texts as the error numbers of Linux.

#include "OutputFile.h"

#include "InterruptCleanup.h"
#include "OutputFileNames.h"
#include "WideText.h"

#include <random>
#include <windows.h>

namespace {

// A link is replaced by way of the file it points to, as writing through
// it would have done.
std::string ResolveTarget(const std::string& path)
{
    const std::wstring wide = platform::Widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const HANDLE h =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    wchar_t resolved[MAX_PATH * 4];
    const DWORD n = GetFinalPathNameByHandleW(h, resolved, MAX_PATH * 4, VOLUME_NAME_DOS);
    CloseHandle(h);
    if (n == 0 || n >= MAX_PATH * 4)
        return path;
    std::wstring target(resolved, n);
    if (target.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        target = L"\\\\" + target.substr(8);
    else if (target.compare(0, 4, L"\\\\?\\") == 0)
        target = target.substr(4);
    return platform::Narrow(target);
}

// The error opening the existing target for writing would give, or 0.
DWORD CheckExistingTarget(const std::string& target, bool& exists)
{
    const std::wstring wide = platform::Widen(target);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists)
        return 0;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE))
        return ERROR_ACCESS_DENIED;
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(h);
    return 0;
}

std::string RandomSuffix()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device random;
    std::string suffix(6, 'X');
    for (char& c : suffix)
        c = kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

// Writes the bytes to the open temporary file, forces them to the disk and
// closes it. 0 or the first error.
DWORD FillAndClose(HANDLE h, std::string_view bytes)
{
    DWORD error = 0;
    while (!bytes.empty() && error == 0) {
        const DWORD chunk =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(h, bytes.data(), chunk, &written, nullptr))
            error = GetLastError();
        else if (written == 0)
            error = ERROR_WRITE_FAULT;
        else
            bytes.remove_prefix(written);
    }
    // The bytes reach the disk before the new name does, so a power cut
    // leaves the old file or the new one, never an empty one.
    if (error == 0 && !FlushFileBuffers(h))
        error = GetLastError();
    if (!CloseHandle(h) && error == 0)
        error = GetLastError();
    return error;
}

std::string Win32FileMessage(const std::string& path, DWORD error)
{
    return FileCauseMessage(path, FileErrorCauseOfWin32(error));
}

} // namespace

int FileErrorCauseOfWin32(unsigned long errorCode)
{
    switch (errorCode) {
    case ERROR_FILE_NOT_FOUND: return kCauseFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return kCauseBadPath;
    case ERROR_TOO_MANY_OPEN_FILES: return kCauseTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANNOT_MAKE: return kCauseAccessDenied;
    case ERROR_INVALID_HANDLE: return 6;
    case ERROR_CURRENT_DIRECTORY: return 7;
    case ERROR_NO_MORE_FILES: return 8;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return 9;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: return 10;
    case ERROR_SHARING_VIOLATION: return 11;
    case ERROR_LOCK_VIOLATION: return 12;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return kCauseDiskFull;
    case ERROR_HANDLE_EOF: return 14;
    default: return kCauseGeneric;
    }
}

std::vector<std::string> StaleTemporaryFiles(const std::string& path)
{
    std::vector<std::string> found;
    const std::string target = ResolveTarget(path);
    const std::string folder = OutputFolderOf(target);
    const std::string targetName = OutputNameOf(target);
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = platform::Widen(JoinOutputPath(folder, "*.tmp", '\\'));
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        const std::string name = platform::Narrow(entry.cFileName);
        if (!(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            IsTemporaryNameOf(name, targetName))
            found.push_back(JoinOutputPath(folder, name, '\\'));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

std::string StageOutputFile(const std::string& path, std::string_view bytes, StagedFile& staged)
{
    staged = StagedFile();
    const std::string target = ResolveTarget(path);
    bool exists = false;
    if (const DWORD error = CheckExistingTarget(target, exists))
        return Win32FileMessage(path, error);
    // A temporary file of this target that a killed run left behind would
    // stay for good: nothing else ever removes it.
    RemoveStaleTemporaryFiles(target);

    // Remembered for removal on Ctrl+C from the moment it exists. Shared
    // for deletion, so the console handler can remove it while it is open.
    std::string temporary;
    HANDLE h = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    bool created = false;
    for (int attempt = 0; attempt < 100 && !created; ++attempt) {
        temporary = TemporaryNameFor(target, RandomSuffix());
        created = CreateRemembered(temporary.c_str(), [&] {
            h = CreateFileW(platform::Widen(temporary).c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
            error = GetLastError();
            return h != INVALID_HANDLE_VALUE;
        });
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (!created) {
        // An existing file in a folder that takes no new file could only
        // be overwritten in place, which a failure part-way would ruin.
        if (exists && (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT))
            return UnsafeReplacementMessage(path);
        return Win32FileMessage(path, error);
    }
    error = FillAndClose(h, bytes);
    if (error != 0) {
        DeleteFileW(platform::Widen(temporary).c_str());
        ForgetTemporaryFile(temporary.c_str());
        return Win32FileMessage(path, error);
    }
    staged.path = path;
    staged.target = target;
    staged.temporary = temporary;
    return std::string();
}

std::string InstallStagedFiles(std::vector<StagedFile>& files)
{
    std::string failure;
    // Ctrl+C now waits until every name is in place, so an interrupted
    // pair is both old files or both new ones.
    const HeldStopSignals held;
    for (StagedFile& file : files) {
        if (file.temporary.empty())
            continue;
        const std::wstring temporary = platform::Widen(file.temporary);
        if (!MoveFileExW(temporary.c_str(), platform::Widen(file.target).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = GetLastError();
            DeleteFileW(temporary.c_str());
            if (failure.empty())
                failure = Win32FileMessage(file.path, error);
        }
        ForgetTemporaryFile(file.temporary.c_str());
        file.temporary.clear();
    }
    return failure;
}
