/*
 * Carries a Generate Class confirmation from the typed texts to the written files.
 * ConfirmGenerateClass has CheckConfirmation trim and test the class name and folder, tests the
 * file name, puts the checked values in its request and hands that to RunGenerationRequest, which
 * writes both files and then updates the history. The checks touch one piece of process state, the
 * current directory: CheckConfirmation changes it, and a CurrentDirectoryGuard made beforehand
 * brings the old one back. A failed run returns written as false with the box to focus, if there
 * is one.
 */
#include "GenerateClassRules.h"

#include "Files.h"
#include "GeneratorNames.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "TextUtil.h"
#include "UserInteraction.h"

namespace {

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

ConfirmCheck Refuse(std::string message, FocusBox focus)
{
    ConfirmCheck check;
    check.message = std::move(message);
    check.focus = focus;
    return check;
}

} // namespace

CurrentDirectoryGuard::CurrentDirectoryGuard() : m_strSavedDir(platform::CurrentFolder()) {}

CurrentDirectoryGuard::~CurrentDirectoryGuard()
{
    if (!m_strSavedDir.empty() && !platform::ChangeCurrentFolder(m_strSavedDir)) {
        // Nothing sensible is left to do: the folder went away meanwhile.
    }
}

std::string ProposedClassName(const std::string& listedProcedureName)
{
    // Just the space is replaced: "Get Order List" becomes "Get_Order_List", while a dot or
    // bracket stays and is refused by IsValidClassSymbol on confirmation.
    std::string name = listedProcedureName;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

std::string InitialFileName(const std::string& className)
{
    return className.empty() ? std::string() : className + ".cpp";
}

ClassNameChange OnClassNameChanged(const std::string& typedClassName)
{
    ClassNameChange change;
    change.className = text::Trim(typedClassName);
    if (change.className.empty())
        return change;
    change.fileName = change.className + ".cpp";
    // "COrders" gives "Orders.cpp" while the class name keeps its C. TrimLeft covers "C Orders",
    // whose remainder starts with a space.
    const char first = change.className[0];
    if (first == 'c' || first == 'C')
        change.fileName = text::TrimLeft(change.fileName.substr(1));
    return change;
}

std::string FolderDoesNotExistText(const std::string& folder)
{
    return "The folder <" + folder + "> does not exist.";
}

bool IsValidClassSymbol(const std::string& className)
{
    // An empty name passes here; CheckConfirmation refuses it before this call.
    for (char c : className)
        if (c != '_' && !IsAsciiLetterOrDigit(c))
            return false;
    return true;
}

std::string FileNameProblem(const std::string& fileName)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // count as below 0x20.
    for (const char c : fileName)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "a file name without a double quote or a control character is expected";
    if (HeaderFileName(fileName) == fileName)
        return "the header would be written over the implementation file";
    return std::string();
}

ConfirmCheck CheckConfirmation(const std::string& classNameText, const std::string& projectDirText)
{
    const std::string className = text::Trim(classNameText);
    if (className.empty())
        return Refuse(kClassNameRequired, FocusBox::ClassName);
    const std::string folder = text::Trim(projectDirText);
    if (folder.empty())
        return Refuse(kProjectDirRequired, FocusBox::ProjectDir);
    if (!platform::ChangeCurrentFolder(folder))
        return Refuse(FolderDoesNotExistText(folder), FocusBox::ProjectDir);
    if (!IsValidClassSymbol(className))
        return Refuse(kInvalidSymbol, FocusBox::ClassName);

    ConfirmCheck check;
    check.ok = true;
    check.className = className;
    check.projectDirectory = folder;
    // The directory has already changed, so CurrentFolder gives the full path: "out" typed in
    // /work becomes "/work/out". Left as "out", it would be looked up inside /work/out. The folder
    // is not empty here, so folder[0] exists.
    if (folder[0] != '/') {
        const std::string full = platform::CurrentFolder();
        if (!full.empty())
            check.projectDirectory = full;
    }
    return check;
}

ProjectFolderHistory ProjectFolderHistory::Load(const ISettingsStore& store)
{
    ProjectFolderHistory history;
    for (int n = 1; n <= settings::kProjectDirHistoryLimit; ++n) {
        // Skipped values leave no gap: with ProjectDir_2 empty, ProjectDir_3 becomes the second
        // entry.
        std::string value = text::Trim(settings::Read(store, settings::ProjectDir(n)));
        if (!value.empty())
            history.m_entries.push_back(std::move(value));
    }
    return history;
}

std::string ProjectFolderHistory::LoadInitialDirectory(const ISettingsStore& store)
{
    return text::Trim(settings::Read(store, settings::InitialDir));
}

void ProjectFolderHistory::Remember(const std::string& folder)
{
    const std::string wanted = text::ToUpperAscii(folder);
    for (const std::string& entry : m_entries)
        if (text::ToUpperAscii(entry) == wanted)
            return;
    // Load keeps at most the limit and each call adds one entry at most, so a single pop_back is
    // enough.
    m_entries.insert(m_entries.begin(), folder);
    if (m_entries.size() > static_cast<size_t>(settings::kProjectDirHistoryLimit))
        m_entries.pop_back();
}

void ProjectFolderHistory::Save(ISettingsStore& store, const std::string& folder) const
{
    for (size_t n = 0; n < m_entries.size(); ++n)
        settings::Write(store, settings::ProjectDir(static_cast<int>(n + 1)), m_entries[n]);
    // Initial_Dir gets the folder just used, even when Remember left its entry further down the
    // list.
    settings::Write(store, settings::InitialDir, folder);
}

RunResult RunGenerationRequest(const GenerationRequest& request, WriterContext& context,
                               ProjectFolderHistory& history, ISettingsStore& store)
{
    RunResult result;
    const WriteResult written = WriteClassFiles(request, context);
    if (!written.written) {
        result.focus = written.focusProjectDir ? FocusBox::ProjectDir : FocusBox::None;
        return result;
    }
    history.Remember(request.ProjectDirectory);
    history.Save(store, request.ProjectDirectory);
    result.written = true;
    return result;
}

RunResult ConfirmGenerateClass(GenerationRequest request, const std::string& classNameText,
                               const std::string& projectDirText, WriterContext& context,
                               ProjectFolderHistory& history, ISettingsStore& store)
{
    const ConfirmCheck check = CheckConfirmation(classNameText, projectDirText);
    if (!check.ok) {
        context.user.ShowMessage(check.message, MessageIcon::None);
        RunResult refused;
        refused.focus = check.focus;
        return refused;
    }
    if (!FileNameProblem(request.FileName).empty()) {
        context.user.ShowMessage(kInvalidFileName, MessageIcon::None);
        RunResult refused;
        // The file name is derived from the class name (OnClassNameChanged), so the class name box
        // takes the focus.
        refused.focus = FocusBox::ClassName;
        return refused;
    }
    // The request is this function's own copy, so the caller's keeps its old class name and
    // folder.
    request.ClassName = check.className;
    request.ProjectDirectory = check.projectDirectory;
    return RunGenerationRequest(request, context, history, store);
}
