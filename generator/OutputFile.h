#pragma once
// Writing one generated file.
//
// A file is never written in place: its text goes to a new temporary file in
// the same folder, which is forced to the disk and then renamed over the
// target. A failure on the way, or SIGINT, SIGTERM or SIGHUP while it is
// written (InterruptCleanup.h), removes the temporary file and leaves
// whatever was at the target untouched. The two files of a class are both
// written to their temporary files first and then renamed together with the
// stop signals held, so an interrupt leaves both old files or both new ones.

#include <string>
#include <string_view>
#include <vector>

class IUserInteraction;

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The folder and the file name joined by one separator; a root folder ("/",
// or a drive root such as "C:\" of three characters where the separator is a
// backslash) is followed directly by the name. Nothing else is normalised.
std::string JoinOutputPath(const std::string& folder, const std::string& fileName, char separator);

// File error cause codes and their texts.
enum FileErrorCause : int {
    kCauseNone = 0,
    kCauseGeneric = 1,
    kCauseFileNotFound = 2,
    kCauseBadPath = 3,
    kCauseTooManyOpenFiles = 4,
    kCauseAccessDenied = 5,
    kCauseDiskFull = 13,
};
std::string GetFileErrorText(int cause);
// The cause code of a system error number; kCauseGeneric for one not listed.
int FileErrorCauseOf(int errorNumber);

#ifdef _WIN32
// The cause code of a Win32 error code of a file call; kCauseGeneric for
// one not listed.
int FileErrorCauseOfWin32(unsigned long errorCode);
#endif

// "File Path Name: <path> " followed by the cause text, of a cause code or
// of a system error number.
std::string FileCauseMessage(const std::string& path, int cause);
std::string FileErrorMessage(const std::string& path, int errorNumber);

// The refusal for an existing file that may be written in a folder where no
// temporary file can be made: "File Path Name: <path> " and the reason.
std::string UnsafeReplacementMessage(const std::string& path);

// Puts bytes at path, by way of the temporary file. A file already there
// keeps its permissions and, where allowed, its owner; a symbolic link is
// replaced by way of the file it points to. Empty on success, else the
// message for the user: FileErrorMessage where opening the path itself for
// writing would have failed (a folder at the path, a target that may not be
// written, a folder that is missing or may not be written) or where the
// write failed; UnsafeReplacementMessage for an existing file that may be
// written in a folder that takes no new file.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

// WriteOutputFile in two steps, for files that change together: a file
// written to its temporary file, and then put in place.
struct StagedFile {
    std::string path;      // as given, for messages
    std::string target;    // where it goes (a link's target)
    std::string temporary; // empty once installed or discarded
};
// The first step: the checks and messages of WriteOutputFile, the bytes in
// a temporary file forced to the disk. Temporary files of the same target
// that a killed run left behind are removed first.
std::string StageOutputFile(const std::string& path, std::string_view bytes, StagedFile& staged);
// The second: renames every staged file over its target, all with the stop
// signals held, then syncs their folder. Empty, or the message of the first
// rename that failed (its temporary file is removed, the others stay put).
std::string InstallStagedFiles(std::vector<StagedFile>& files);
// Removes the staged files' temporary files; their targets stay as they were.
void DiscardStagedFiles(std::vector<StagedFile>& files);

// The temporary files of the target at path (".NAME.XXXXXX.tmp" beside it)
// that a killed run left behind, as paths.
std::vector<std::string> StaleTemporaryFiles(const std::string& path);
// Removes them (StageOutputFile does so before it writes).
void RemoveStaleTemporaryFiles(const std::string& path);

// What became of generated files: written is true when all of them were
// written; false when the user declined to replace one or one could not be
// written (the message has been shown). focusProjectDir tells whether the
// Project Dir box must take the input focus.
struct WriteResult {
    bool written = false;
    bool focusProjectDir = false;
};

// A generated file: where it goes and its bytes, as they are stored.
struct GeneratedText {
    std::string path;
    std::string_view text;
};

// The whole life of a class's files: each is asked about in turn (anything
// already there is replaced only when the user says Yes) and written to its
// temporary file; then all are renamed together. A No leaves that file and
// the later ones unwritten and puts the earlier ones in place; a failure is
// shown, asks for the Project Dir box's focus and leaves every file as it
// was. written is true when all were written.
WriteResult WriteGeneratedFiles(const std::vector<GeneratedText>& files, IUserInteraction& user);

// The same for one file: anything already at path is replaced only when the
// user says Yes; a failure is shown and asks for the Project Dir box's focus.
WriteResult WriteGeneratedFile(const std::string& path, std::string_view bytes,
                               IUserInteraction& user);
