// Writing output files on Linux: the temporary file beside the target is
// made by mkostemps, forced to the disk by fsync and put in place by rename;
// error numbers map to the cause texts through FileErrorCauseOf.

#include "OutputFile.h"

#include "InterruptCleanup.h"
#include "OutputFileNames.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// The template of the temporary file beside the target: ".<name>.XXXXXX.tmp".
std::string TemporaryTemplate(const std::string& target)
{
    return TemporaryNameFor(target, "XXXXXX");
}

// The permissions open(path, O_CREAT, 0666) gives a new file: those the
// umask lets through. (The umask can only be read by setting it; no other
// thread of ours creates files meanwhile.)
mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// Writes the bytes to the open temporary file, forces them to the disk and
// closes it. 0 or the first error.
int FillAndClose(int fd, std::string_view bytes)
{
    int error = WriteAll(fd, bytes);
    // The bytes reach the disk before the new name does, so a power cut
    // leaves the old file or the new one, never an empty one.
    if (error == 0 && fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// The new names reach the disk too: the folder is synced once its entries
// changed. A file system that cannot sync a folder has nothing to add.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (fsync(fd) != 0) {
        // The renames are done; the old names may come back only after a
        // power cut, which a folder that cannot be synced cannot prevent.
    }
    close(fd);
}

} // namespace

std::vector<std::string> StaleTemporaryFiles(const std::string& path)
{
    std::vector<std::string> found;
    const std::string target = ResolveTarget(path);
    const std::string folder = OutputFolderOf(target);
    const std::string targetName = OutputNameOf(target);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return found;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryNameOf(name, targetName))
            continue;
        const std::string stale = JoinOutputPath(folder, name, '/');
        struct stat st {};
        if (lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(stale);
    }
    closedir(dir);
    return found;
}

std::string StageOutputFile(const std::string& path, std::string_view bytes, StagedFile& staged)
{
    staged = StagedFile();
    const std::string target = ResolveTarget(path);
    struct stat existing {};
    bool exists = false;
    if (const int error = CheckExistingTarget(target, existing, exists))
        return FileErrorMessage(path, error);
    // A temporary file of this target that a killed run left behind would
    // stay for good: nothing else ever removes it.
    RemoveStaleTemporaryFiles(target);

    // Remembered for removal on SIGINT, SIGTERM and SIGHUP from the moment
    // it exists (mkostemps fills in the name in place, before that).
    std::string temporary = TemporaryTemplate(target);
    int fd = -1;
    int error = 0;
    const bool created = CreateRemembered(temporary.c_str(), [&] {
        fd = mkostemps(&temporary[0], 4, O_CLOEXEC);
        error = errno;
        return fd >= 0;
    });
    if (!created) {
        // An existing file in a folder that takes no new file could only
        // be overwritten in place, which a failure part-way would ruin.
        if (exists && (error == EACCES || error == EPERM || error == EROFS))
            return UnsafeReplacementMessage(path);
        return FileErrorMessage(path, error);
    }

    // A replacement keeps the replaced file's permissions and, where
    // allowed, its owner; a new file gets what open would have given it.
    mode_t mode = NewFileMode();
    if (exists) {
        mode = existing.st_mode & 07777;
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Not allowed: the writer owns the new file.
        }
    }
    if (fchmod(fd, mode) != 0) {
        // The file keeps the owner-only permissions it was made with.
    }
    error = FillAndClose(fd, bytes);
    if (error != 0) {
        unlink(temporary.c_str());
        ForgetTemporaryFile(temporary.c_str());
        return FileErrorMessage(path, error);
    }
    staged.path = path;
    staged.target = target;
    staged.temporary = temporary;
    return std::string();
}

std::string InstallStagedFiles(std::vector<StagedFile>& files)
{
    std::string failure;
    {
        // A stop signal now waits until every name is in place, so an
        // interrupted pair is both old files or both new ones.
        const HeldStopSignals held;
        for (StagedFile& file : files) {
            if (file.temporary.empty())
                continue;
            if (rename(file.temporary.c_str(), file.target.c_str()) != 0) {
                const int error = errno;
                unlink(file.temporary.c_str());
                if (failure.empty())
                    failure = FileErrorMessage(file.path, error);
            }
            ForgetTemporaryFile(file.temporary.c_str());
            file.temporary.clear();
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string folder = OutputFolderOf(files[i].target);
        if (!files[i].target.empty() && (i == 0 || folder != OutputFolderOf(files[i - 1].target)))
            SyncFolder(folder);
    }
    return failure;
}
