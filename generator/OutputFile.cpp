/*
 * Carries out the platform-independent part of writing generated files, on top of the platform
 * writer's StageOutputFile, InstallStagedFiles and StaleTemporaryFiles. WriteGeneratedFiles asks
 * about and stages the files one by one, then installs them together. The StagedFile vector is the
 * state passed between the steps: a non-empty temporary marks a file that still has to be renamed
 * or removed. Failures travel as message strings, empty meaning success, and are shown to the user
 * only in ShownFailure.
 */
#include "OutputFile.h"

#include "Files.h"
#include "InterruptCleanup.h"
#include "UserInteraction.h"

#include <cerrno>

namespace {

bool IsRootFolder(const std::string& folder, char separator)
{
    if (separator == '\\')
        return folder.size() == 3;
    return folder.size() == 1 && folder[0] == separator;
}

} // namespace

std::string JoinOutputPath(const std::string& folder, const std::string& fileName, char separator)
{
    if (IsRootFolder(folder, separator))
        return folder + fileName;
    // "/src" and "a.h" give "/src/a.h", while the root "/" gives "/a.h" above.
    return folder + separator + fileName;
}

std::string GetFileErrorText(int cause)
{
    // Codes 0 and 1 share the default text. Codes 6 to 12 and 14 have no enumerator;
    // FileErrorCauseOfWin32 returns them as plain numbers.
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
    case ENOENT: return kCauseFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return kCauseBadPath;
    case EMFILE:
    case ENFILE: return kCauseTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return kCauseAccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    // An exhausted quota reads as a full disk; the guard is for platforms that do not define this
    // number.
    case EDQUOT:
#endif
        return kCauseDiskFull;
    default: return kCauseGeneric;
    }
}

std::string FileCauseMessage(const std::string& path, int cause)
{
    return "File Path Name: <" + path + "> " + GetFileErrorText(cause);
}

std::string FileErrorMessage(const std::string& path, int errorNumber)
{
    return FileCauseMessage(path, FileErrorCauseOf(errorNumber));
}

std::string UnsafeReplacementMessage(const std::string& path)
{
    return "File Path Name: <" + path + "> The folder does not let the file be replaced safely.";
}

void RemoveStaleTemporaryFiles(const std::string& path)
{
    // This has to run before the new temporary file is made, whose name would match the same
    // pattern. A file that cannot be removed does not stop the write.
    for (const std::string& stale : StaleTemporaryFiles(path))
        platform::RemoveFile(stale);
}

void DiscardStagedFiles(std::vector<StagedFile>& files)
{
    for (StagedFile& file : files) {
        // Covers entries not reached yet and the one whose staging failed, since StageOutputFile
        // fills in temporary only on success.
        if (file.temporary.empty())
            continue;
        platform::RemoveFile(file.temporary);
        // Forgotten only after the removal, so a stop signal in between still finds the file
        // remembered.
        ForgetTemporaryFile(file.temporary.c_str());
        file.temporary.clear();
    }
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes)
{
    std::vector<StagedFile> staged(1);
    const std::string failure = StageOutputFile(path, bytes, staged[0]);
    // Nothing to discard here: a failed StageOutputFile has already removed its own temporary
    // file.
    if (!failure.empty())
        return failure;
    return InstallStagedFiles(staged);
}

namespace {

WriteResult ShownFailure(IUserInteraction& user, const std::string& failure)
{
    user.ShowMessage(failure, MessageIcon::None);
    WriteResult result;
    result.focusProjectDir = true;
    return result;
}

bool DeclinedReplacing(const std::string& path, IUserInteraction& user)
{
    return platform::PathExists(path) &&
           !user.AskYesNo("<" + path + "> already exists. Replace existing file?");
}

} // namespace

WriteResult WriteGeneratedFiles(const std::vector<GeneratedText>& files, IUserInteraction& user)
{
    std::vector<StagedFile> staged(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (DeclinedReplacing(files[i].path, user)) {
            // The files the user agreed to replace before this one are
            // still written; this one and the rest are not.
            staged.resize(i);
            // A No to the first file leaves an empty vector, so nothing is renamed.
            const std::string failure = InstallStagedFiles(staged);
            // A plain No returns both flags false and shows no message.
            return failure.empty() ? WriteResult() : ShownFailure(user, failure);
        }
        const std::string failure = StageOutputFile(files[i].path, files[i].text, staged[i]);
        if (!failure.empty()) {
            DiscardStagedFiles(staged);
            return ShownFailure(user, failure);
        }
    }
    const std::string failure = InstallStagedFiles(staged);
    if (!failure.empty())
        return ShownFailure(user, failure);
    WriteResult result;
    result.written = true;
    return result;
}

WriteResult WriteGeneratedFile(const std::string& path, std::string_view bytes,
                               IUserInteraction& user)
{
    // The bytes are only viewed, not copied, so they must stay valid until this call returns.
    return WriteGeneratedFiles({{path, bytes}}, user);
}
