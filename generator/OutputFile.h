#pragma once
// Writing one generated file.
//
// A file is never written in place: its text goes to a new temporary file in
// the same folder, which is forced to the disk and then renamed over the
// target. A failure on the way, or SIGINT, SIGTERM or SIGHUP while it is
// written (InterruptCleanup.h), removes the temporary file and leaves
// whatever was at the target untouched.

#include "ClassWriters.h"
#include "TextSink.h"

#include <functional>
#include <string>
#include <string_view>

struct GenerationRequest;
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

// "File Path Name: <path> " followed by the cause text.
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

// The whole life of one generated file: the path is the request's folder
// joined with fileName; anything already there is replaced only when the
// user says Yes; writePieces writes the text; a failure is shown and asks
// for the Project Dir box's focus.
WriteResult WriteGeneratedFile(const GenerationRequest& request, const std::string& fileName,
                               IUserInteraction& user,
                               const std::function<void(TextSink&)>& writePieces);
