#pragma once
// The rules of the Generate Class dialog as plain functions, so the window's
// dialog and the headless tool behave alike: the names proposed from the
// listed procedure, the file name that follows the class name, the checks
// made when the user confirms, the project-folder history kept in the
// settings, and the run of one request (implementation file, header file,
// then the history).

#include "ClassWriters.h"
#include "GenerationRequest.h"
#include "NonCopyable.h"

#include <string>
#include <vector>

class ISettingsStore;
class IUserInteraction;
class ProcedureColumnTable;

// Saves the process's current directory and makes it current again when
// destroyed, whatever happened in between. The dialog holds one for its
// whole life, because confirming it changes the current directory.
class CurrentDirectoryGuard : private NonCopyable {
public:
    CurrentDirectoryGuard();
    ~CurrentDirectoryGuard();

    // Empty when the current directory could not be read.
    const std::string& SavedDirectory() const { return m_strSavedDir; }

private:
    std::string m_strSavedDir;
};

// Which box takes the input focus after a message.
enum class FocusBox { None, ClassName, ProjectDir };

// The class name proposed when the dialog opens: the listed procedure name
// with every space made "_".
std::string ProposedClassName(const std::string& listedProcedureName);

// The file name when the dialog opens: ClassName + ".cpp", or empty for an
// empty class name. No first letter is removed here.
std::string InitialFileName(const std::string& className);

// What the two boxes show after the user changed the class name: the class
// name trimmed, and the file name ClassName + ".cpp" without a leading "c"
// or "C" (and without white space that then leads it); empty for an empty
// class name.
struct ClassNameChange {
    std::string className;
    std::string fileName;
};
ClassNameChange OnClassNameChanged(const std::string& typedClassName);

// The messages of the confirmation checks, in the order they are made.
inline constexpr const char* kClassNameRequired = "<Class Name> is a required field.";
inline constexpr const char* kProjectDirRequired = "<Project Dir> is a required field.";
inline constexpr const char* kInvalidSymbol = "Invalid symbol specified.";
inline constexpr const char* kInvalidFileName = "Invalid file name specified.";
// "The folder <" + folder + "> does not exist."
std::string FolderDoesNotExistText(const std::string& folder);

// True when every character is "_", an ASCII letter or an ASCII digit.
bool IsValidClassSymbol(const std::string& className);

// Empty when the implementation file name can be written: the header's
// include line quotes it, and both files must differ. Else the reason: it
// holds a double quote or a control byte, or its header name is itself
// (as "x.h" gives "x.h").
std::string FileNameProblem(const std::string& fileName);

// The checks of OK, in order: class name given, folder given, folder made
// the process's current directory (it stays current on success), class name
// made only of valid symbols. On failure, message is the text to show and
// focus the box to focus. On success, className and projectDirectory are the
// trimmed texts; a relative folder is replaced by the full path it named, so
// the files land in that folder although it is now the current directory.
struct ConfirmCheck {
    bool ok = false;
    std::string message;
    FocusBox focus = FocusBox::None;
    std::string className;
    std::string projectDirectory;
};
ConfirmCheck CheckConfirmation(const std::string& classNameText, const std::string& projectDirText);

// The last used project folders, most recent first, at most ten.
class ProjectFolderHistory {
public:
    // ProjectDir_1 .. ProjectDir_10, each trimmed; empty values are skipped.
    static ProjectFolderHistory Load(const ISettingsStore& store);
    // Initial_Dir, trimmed (also when empty): the folder the dialog starts with.
    static std::string LoadInitialDirectory(const ISettingsStore& store);

    const std::vector<std::string>& Entries() const { return m_entries; }

    // Puts the folder at the top unless an entry matches it ignoring ASCII
    // letter case (a matching entry keeps its place); then drops the last
    // entry when more than ten remain.
    void Remember(const std::string& folder);
    // Writes the entries as ProjectDir_1 .. ProjectDir_n (keys beyond n are
    // left as they are) and the folder as Initial_Dir.
    void Save(ISettingsStore& store, const std::string& folder) const;

private:
    std::vector<std::string> m_entries;
};

// Asks about the implementation file and then the header file and writes
// both as one pair (WriteClassFiles); when both were written, remembers
// the request's folder in the history and saves it. A failure leaves both
// files as they were; a No to the header leaves the implementation written.
struct RunResult {
    bool written = false;
    FocusBox focus = FocusBox::None;
};
RunResult RunGenerationRequest(const GenerationRequest& request, WriterContext& context,
                               ProjectFolderHistory& history, ISettingsStore& store);

// The whole of OK: the checks (their message goes to the user; a file name
// with a FileNameProblem gives kInvalidFileName), then the request with the
// checked class name and folder. fileName is the File Name
// box; the counts are those copied when the dialog opened. The dialog
// closes when written is true; otherwise focus names the box to focus.
RunResult ConfirmGenerateClass(GenerationRequest request, const std::string& classNameText,
                               const std::string& projectDirText, WriterContext& context,
                               ProjectFolderHistory& history, ISettingsStore& store);
