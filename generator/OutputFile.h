#pragma once
// Creating, refusing and writing one generated file.
//
// A file is never written in place: its pieces go to a new temporary file in
// the same folder, which replaces the target only after the last piece was
// written and flushed. A failure on the way removes the temporary file and
// leaves whatever was at the target untouched.

#include "ClassWriters.h"
#include "TextSink.h"

#include <functional>
#include <memory>
#include <string>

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
std::string JoinOutputPath(const std::string& folder, const std::string& fileName,
                           char separator);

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

// An open output file. The text is stored in memory and written to the
// temporary file each time it passes the buffer size; the first failure is
// kept and later text is dropped. Destroying it without Commit removes the
// temporary file.
class OutputFile : public TextSink {
public:
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the temporary file for path. Fails, with errorNumber set, where
    // opening the path itself for writing would fail: a folder at the path,
    // a target that may not be written, a folder that is missing or may not
    // be written; folderRefusesReplacement tells the last case apart when a
    // file that may be written is already there.
    static std::unique_ptr<OutputFile> Open(const std::string& path, int& errorNumber,
                                            bool& folderRefusesReplacement);

    // Flushes, forces the bytes to the disk (fsync), closes and puts the
    // file in place. 0 on success, else the system error number; on
    // failure the temporary file is gone.
    int Commit();

    const std::string& Path() const { return m_strPath; }

private:
    OutputFile(std::string path, std::string target, std::string temporary, int fd);
    void Appended() override;
    void Flush();
    void Discard();

    std::string m_strPath;      // as shown to the user
    std::string m_strTarget;    // what is replaced (a symbolic link's target)
    std::string m_strTemporary; // written, then renamed over the target
    int m_fd = -1;
    int m_nError = 0;
};

// Creates the output file for one of the writers: the path is the request's
// folder joined with fileName; anything already there is replaced only when
// the user says Yes; a failed open is shown as FileErrorMessage and asks for
// the Project Dir box's focus. file is null when nothing is to be written.
struct CreatedFile {
    std::unique_ptr<OutputFile> file;
    bool focusProjectDir = false;
};
CreatedFile CreateOutputFile(const GenerationRequest& request, const std::string& fileName,
                             IUserInteraction& user);

// Commits a file whose pieces are all written, showing a failure the same
// way as a failed open.
WriteResult FinishOutputFile(OutputFile& file, IUserInteraction& user);

// The whole life of one generated file: create it (asking before a
// replacement), let writePieces write all its pieces, then commit it.
WriteResult WriteGeneratedFile(const GenerationRequest& request, const std::string& fileName,
                               IUserInteraction& user,
                               const std::function<void(TextSink&)>& writePieces);
