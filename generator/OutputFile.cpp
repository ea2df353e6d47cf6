#include "OutputFile.h"

#include "GenerationRequest.h"
#include "InterruptCleanup.h"
#include "UserInteraction.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text is collected up to this size before it goes to the file.
constexpr size_t kBufferSize = size_t{256} << 10;
// Room left for the temporary file's decorations within a name's length.
constexpr size_t kMaxTemporaryStem = 200;

bool IsRootFolder(const std::string& folder, char separator)
{
    if (separator == '\\')
        return folder.size() == 3;
    return folder.size() == 1 && folder[0] == separator;
}

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A symbolic link is replaced by way of the file it points to, as writing
// through it would have done.
std::string ResolveTarget(const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// The error opening the existing target for writing would give, or 0.
int CheckExistingTarget(const std::string& target, struct stat& st, bool& exists)
{
    exists = stat(target.c_str(), &st) == 0;
    if (!exists)
        return 0;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return EACCES;
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    close(fd);
    return 0;
}

std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = [] {
        try {
            return std::random_device()();
        } catch (const std::exception&) {
            return 0u;
        }
    }();
    const unsigned n = seed ^ (static_cast<unsigned>(getpid()) * 2654435761u) ^ (++counter);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string tag;
    for (unsigned v = n, i = 0; i < 6; ++i, v /= 36)
        tag += digits[v % 36];
    const std::string folder = FolderOf(target);
    return (folder == "/" ? "/" : folder + "/") + "." +
           BaseNameOf(target).substr(0, kMaxTemporaryStem) + "." + tag + ".tmp";
}

int WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

} // namespace

std::string JoinOutputPath(const std::string& folder, const std::string& fileName,
                           char separator)
{
    if (IsRootFolder(folder, separator))
        return folder + fileName;
    return folder + separator + fileName;
}

std::string GetFileErrorText(int cause)
{
    switch (cause) {
    case 2: return "The file could not be located.";
    case 3: return "All or part of the path is invalid.";
    case 4: return "The permitted number of open files was exceeded.";
    case 5: return "The file could not be accessed.";
    case 6: return "There was an attempt to use an invalid file handle.";
    case 7: return "The current working directory cannot be removed.";
    case 8: return "There are no more directory entries.";
    case 9: return "There was an error trying to set the file pointer.";
    case 10: return "There was a hardware error.";
    case 11: return "SHARE.EXE was not loaded, or a shared region was locked.";
    case 12: return "There was an attempt to lock a region that was already locked.";
    case 13: return "The disk is full.";
    case 14: return "The end of file was reached.";
    default: return "An unspecified error occurred.";
    }
}

int FileErrorCauseOf(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return kCauseFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return kCauseBadPath;
    case EMFILE:
    case ENFILE:
        return kCauseTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return kCauseAccessDenied;
    case ENOSPC:
    case EDQUOT:
        return kCauseDiskFull;
    default:
        return kCauseGeneric;
    }
}

std::string FileErrorMessage(const std::string& path, int errorNumber)
{
    return "File Path Name: <" + path + "> " + GetFileErrorText(FileErrorCauseOf(errorNumber));
}

std::string UnsafeReplacementMessage(const std::string& path)
{
    return "File Path Name: <" + path + "> The folder does not let the file be replaced safely.";
}

OutputFile::OutputFile(std::string path, std::string target, std::string temporary, int fd)
    : m_strPath(std::move(path)), m_strTarget(std::move(target)),
      m_strTemporary(std::move(temporary)), m_fd(fd)
{
    m_stored.reserve(kBufferSize);
}

OutputFile::~OutputFile()
{
    Discard();
}

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, int& errorNumber,
                                             bool& folderRefusesReplacement)
{
    folderRefusesReplacement = false;
    const std::string target = ResolveTarget(path);
    struct stat existing {};
    bool exists = false;
    errorNumber = CheckExistingTarget(target, existing, exists);
    if (errorNumber != 0)
        return nullptr;

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(target);
        // Remembered for removal on SIGINT, SIGTERM and SIGHUP from the
        // moment it exists.
        CreateRemembered(temporary.c_str(), [&] {
            fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd < 0)
                errorNumber = errno;
            return fd >= 0;
        });
        if (fd < 0 && errorNumber != EEXIST)
            break;
    }
    if (fd < 0) {
        // An existing file in a folder that takes no new file could only
        // be overwritten in place, which a failure part-way would ruin.
        folderRefusesReplacement = exists && (errorNumber == EACCES || errorNumber == EPERM ||
                                              errorNumber == EROFS);
        return nullptr;
    }
    if (exists) {
        // The replacement keeps the replaced file's permissions and, where
        // allowed, its owner.
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        }
        if (fchmod(fd, existing.st_mode & 07777) != 0) {
        }
    }
    return std::unique_ptr<OutputFile>(new OutputFile(path, target, temporary, fd));
}

void OutputFile::Appended()
{
    if (m_stored.size() >= kBufferSize)
        Flush();
}

void OutputFile::Flush()
{
    if (m_nError == 0 && m_fd >= 0 && !m_stored.empty())
        m_nError = WriteAll(m_fd, m_stored.data(), m_stored.size());
    m_stored.clear();
}

int OutputFile::Commit()
{
    if (m_fd < 0)
        return m_nError != 0 ? m_nError : EBADF;
    // The bytes reach the disk before the new name does, so a power cut
    // leaves the old file or the new one, never an empty one.
    Flush();
    if (m_nError == 0 && fsync(m_fd) != 0 && errno != EINVAL)
        m_nError = errno;
    if (close(m_fd) != 0 && m_nError == 0)
        m_nError = errno;
    m_fd = -1;
    if (m_nError == 0 && rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0)
        m_nError = errno;
    if (m_nError != 0) {
        unlink(m_strTemporary.c_str());
        ForgetTemporaryFile();
        return m_nError;
    }
    ForgetTemporaryFile();
    m_strTemporary.clear();
    return 0;
}

void OutputFile::Discard()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_strTemporary.empty()) {
        unlink(m_strTemporary.c_str());
        ForgetTemporaryFile();
        m_strTemporary.clear();
    }
}

CreatedFile CreateOutputFile(const GenerationRequest& request, const std::string& fileName,
                             IUserInteraction& user)
{
    CreatedFile created;
    const std::string path = JoinOutputPath(request.ProjectDirectory, fileName, kPathSeparator);
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 &&
        !user.AskYesNo("<" + path + "> already exists. Replace existing file?"))
        return created;

    int errorNumber = 0;
    bool folderRefusesReplacement = false;
    created.file = OutputFile::Open(path, errorNumber, folderRefusesReplacement);
    if (!created.file) {
        user.ShowMessage(folderRefusesReplacement ? UnsafeReplacementMessage(path)
                                                  : FileErrorMessage(path, errorNumber),
                         MessageIcon::None);
        created.focusProjectDir = true;
    }
    return created;
}

WriteResult FinishOutputFile(OutputFile& file, IUserInteraction& user)
{
    WriteResult result;
    const int errorNumber = file.Commit();
    if (errorNumber != 0) {
        user.ShowMessage(FileErrorMessage(file.Path(), errorNumber), MessageIcon::None);
        result.focusProjectDir = true;
        return result;
    }
    result.written = true;
    return result;
}

WriteResult WriteGeneratedFile(const GenerationRequest& request, const std::string& fileName,
                               IUserInteraction& user,
                               const std::function<void(TextSink&)>& writePieces)
{
    CreatedFile created = CreateOutputFile(request, fileName, user);
    if (!created.file) {
        WriteResult refused;
        refused.focusProjectDir = created.focusProjectDir;
        return refused;
    }
    writePieces(*created.file);
    return FinishOutputFile(*created.file, user);
}
