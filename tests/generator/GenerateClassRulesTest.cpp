// The Generate Class dialog's rules: proposed names, the file name that
// follows the class name, the confirmation checks in their order, the
// project-folder history and the run of a whole request.

#include "GenerateClassRules.h"
#include "GeneratorTestSupport.h"
#include "InMemorySettingsStore.h"
#include "Settings.h"
#include "TextUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// When getcwd fails, the result is an empty string and the buffer is never read.
std::string Cwd()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// A space in the procedure name becomes an underscore, but a dot stays, so "dbo.Orders" is
// proposed although the confirmation check refuses it. An empty class name gives no file name, not
// ".cpp".
TEST(GenerateClassNames, AtDialogStart)
{
    EXPECT_EQ(ProposedClassName("Orders Get"), "Orders_Get");
    EXPECT_EQ(InitialFileName(ProposedClassName("Orders Get")), "Orders_Get.cpp");
    EXPECT_EQ(InitialFileName("CustList"), "CustList.cpp"); // no letter removed here
    EXPECT_EQ(ProposedClassName("dbo.Orders"), "dbo.Orders");
    EXPECT_EQ(InitialFileName(""), "");
}

TEST(GenerateClassNames, AfterTheClassNameChanged)
{
    struct Case {
        const char* typed;
        const char* className;
        const char* fileName;
    };
    // The class name is trimmed first, then a leading "C" or "c" is dropped for the file name
    // whatever follows it, so "customers" loses its first letter. White space alone counts as
    // empty, while "c" is a class name with nothing left after the drop, which gives ".cpp".
    const Case cases[] = {
        {"COrders", "COrders", "Orders.cpp"},
        {"Orders", "Orders", "Orders.cpp"},
        {"customers", "customers", "ustomers.cpp"},
        {"Cx", "Cx", "x.cpp"},
        {"", "", ""},
        {"   ", "", ""},
        {"  CustList \t", "CustList", "ustList.cpp"},
        {"C Orders", "C Orders", "Orders.cpp"}, // white space after the "C" goes too
        {"c", "c", ".cpp"},
    };
    for (const Case& c : cases) {
        const ClassNameChange change = OnClassNameChanged(c.typed);
        EXPECT_EQ(change.className, c.className) << c.typed;
        EXPECT_EQ(change.fileName, c.fileName) << c.typed;
    }
}

TEST(GenerateClassConfirm, ChecksInOrder)
{
    TempDir dir;
    const std::string missing = dir / "missing";
    struct Case {
        std::string className, folder, message;
        FocusBox focus;
    };
    // The failing rows show which check wins: blank class name, blank folder, missing folder, then
    // invalid symbols. "Bad-Name" with a blank folder therefore reports the folder, not the
    // hyphen. The message quotes the folder without its outer spaces, and a leading digit as in
    // "9Lives" passes.
    const Case cases[] = {
        {" ", "", "<Class Name> is a required field.", FocusBox::ClassName},
        {"Bad-Name", " \t", "<Project Dir> is a required field.", FocusBox::ProjectDir},
        {"Bad-Name", " " + missing + " ", "The folder <" + missing + "> does not exist.",
         FocusBox::ProjectDir},
        {"dbo.Orders", dir.Path(), "Invalid symbol specified.", FocusBox::ClassName},
        {"Order-Set", dir.Path(), "Invalid symbol specified.", FocusBox::ClassName},
        {"9Lives", dir.Path(), "", FocusBox::None},
        {" Orders_Get ", " " + dir.Path() + " ", "", FocusBox::None},
    };
    for (const Case& c : cases) {
        // A successful check leaves the process in the project folder, so each round needs its own
        // guard, whose destructor restores the old directory before the next round.
        CurrentDirectoryGuard keep;
        const ConfirmCheck check = CheckConfirmation(c.className, c.folder);
        EXPECT_EQ(check.ok, c.message.empty()) << c.className;
        EXPECT_EQ(check.message, c.message) << c.className;
        EXPECT_EQ(check.focus, c.focus) << c.className;
        if (check.ok) {
            EXPECT_EQ(check.className, text::Trim(c.className));
            EXPECT_EQ(check.projectDirectory, dir.Path());
            EXPECT_EQ(Cwd(), dir.Path()); // the folder stays current
        }
    }
}

TEST(GenerateClassConfirm, ARelativeFolderBecomesTheFullPathItNamed)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "out").c_str(), 0755), 0);
    // The guard is taken before chdir so that it saves the original directory, and declared after
    // dir so that it is destroyed first and the process has left the folder when dir goes.
    CurrentDirectoryGuard keep;
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    const ConfirmCheck check = CheckConfirmation("COrders", "out");
    ASSERT_TRUE(check.ok);
    EXPECT_EQ(check.projectDirectory, dir / "out");
}

TEST(GenerateClassConfirm, TheGuardGivesTheCurrentDirectoryBack)
{
    const std::string before = Cwd();
    {
        // The inner block ends the guard's life before the last comparison. ASSERT_EQ returns from
        // the test if chdir fails, and the destructor runs on that way out too.
        CurrentDirectoryGuard guard;
        EXPECT_EQ(guard.SavedDirectory(), before);
        ASSERT_EQ(chdir("/"), 0);
    }
    EXPECT_EQ(Cwd(), before);
}

TEST(ProjectFolders, LoadTrimsAndSkipsEmptyValues)
{
    InMemorySettingsStore store;
    store.WriteString("Settings", "ProjectDir_1", "  /a  ");
    store.WriteString("Settings", "ProjectDir_2", "   ");
    store.WriteString("Settings", "ProjectDir_4", "/b");
    store.WriteString("Settings", "ProjectDir_11", "/beyond");
    store.WriteString("Settings", "Initial_Dir", " /b\t");
    // Slot 2 is blank and slot 3 absent, so "/b" moves up to second place; slot 11 is ignored
    // although it holds a value, because only ten are read.
    EXPECT_EQ(ProjectFolderHistory::Load(store).Entries(), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(ProjectFolderHistory::LoadInitialDirectory(store), "/b");
    EXPECT_EQ(ProjectFolderHistory::LoadInitialDirectory(InMemorySettingsStore()), "");
}

TEST(ProjectFolders, RememberAndSave)
{
    InMemorySettingsStore store;
    for (int n = 1; n <= 9; ++n)
        store.WriteString("Settings", settings::ProjectDirKey(n), "/p" + std::to_string(n));
    ProjectFolderHistory history = ProjectFolderHistory::Load(store);

    // A folder already held in another letter case adds nothing and moves nothing.
    history.Remember("/P3");
    EXPECT_EQ(history.Entries().size(), 9u);
    EXPECT_EQ(history.Entries()[2], "/p3");
    // Save stores the folder as passed in Initial_Dir, while the list keeps the spelling it
    // already had, hence "/P3" in one key and "/p3" in the other.
    history.Save(store, "/P3");
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_3", ""), "/p3");
    EXPECT_EQ(store.ReadString("Settings", "Initial_Dir", ""), "/P3");

    // A tenth folder goes on top and all nine stay.
    history.Remember("/tenth");
    EXPECT_EQ(history.Entries().size(), 10u);
    history.Save(store, "/tenth");
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_1", ""), "/tenth");
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_10", ""), "/p9");

    // An eleventh folder goes on top and the last one drops out.
    history.Remember("/new");
    history.Save(store, "/new");
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_1", ""), "/new");
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_2", ""), "/tenth");
    // Ten places hold "/new", "/tenth" and then "/p1" to "/p8", so the entry pushed out is "/p9".
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_10", ""), "/p8");
    EXPECT_FALSE(store.Contains("Settings", "ProjectDir_11"));
}

TEST(ProjectFolders, KeysBeyondAShortListAreLeftAlone)
{
    InMemorySettingsStore store;
    store.WriteString("Settings", "ProjectDir_1", "");
    store.WriteString("Settings", "ProjectDir_2", "/kept");
    store.WriteString("Settings", "ProjectDir_3", "/old");
    ProjectFolderHistory history = ProjectFolderHistory::Load(store);
    // The store changes after the history was loaded, so finding "/old" in slot 3 at the end shows
    // that Save writes the list held in memory over whatever the store holds by then.
    store.Remove("Settings", "ProjectDir_3");
    store.WriteString("Settings", "ProjectDir_3", "/stale");
    history.Remember("/x");
    history.Save(store, "/x");
    // Renumbered without the gap: /x, /kept, /old; nothing is removed.
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_1", ""), "/x");
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_2", ""), "/kept");
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_3", ""), "/old");
}

class GenerationRun : public ::testing::Test {
protected:
    void SetUp() override { FillOrdersExample(table); }

    // The request starts with an empty class name and folder because ConfirmGenerateClass takes
    // both as separate arguments, as typed. The history is loaded anew from the store on each
    // call, and the guard puts the current directory back before the caller looks at the results.
    RunResult Confirm(ScriptedUser& user, const std::string& className, const std::string& folder)
    {
        CurrentDirectoryGuard keep;
        GenerationRequest request = RequestFor(table, "", "Orders.cpp");
        WriterContext context{table, "Orders_Get", user, kOrdersGuid};
        ProjectFolderHistory history = ProjectFolderHistory::Load(store);
        return ConfirmGenerateClass(request, className, folder, context, history, store);
    }

    ProcedureColumnTable table;
    InMemorySettingsStore store;
    TempDir dir;
};

TEST_F(GenerationRun, BothFilesThenTheHistory)
{
    ScriptedUser user;
    const RunResult result = Confirm(user, " COrders ", dir.Path());
    EXPECT_TRUE(result.written);
    EXPECT_EQ(ReadBytes(dir / "Orders.cpp"), ReadBytes(GoldenPath("Orders.cpp")));
    EXPECT_EQ(ReadBytes(dir / "Orders.h"), ReadBytes(GoldenPath("Orders.h")));
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_1", ""), dir.Path());
    EXPECT_EQ(store.ReadString("Settings", "Initial_Dir", ""), dir.Path());
}

TEST_F(GenerationRun, AFailedCheckShowsItsMessageAndWritesNothing)
{
    ScriptedUser user;
    const RunResult result = Confirm(user, "COrders", dir / "nowhere");
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.focus, FocusBox::ProjectDir);
    EXPECT_EQ(user.Texts(),
              std::vector<std::string>{"The folder <" + (dir / "nowhere") + "> does not exist."});
    EXPECT_TRUE(dir.Names().empty());
    EXPECT_EQ(store.WriteCount(), 0);
}

// A file name that would break the header's include line, or whose header
// is the file itself, is refused before anything is written.
TEST_F(GenerationRun, AFileNameThatCannotBeWrittenIsRefused)
{
    // A double quote would end the quoted name early and a line break would split the include
    // line; the control character 0x7F is refused as well. "Orders.h" would be its own header, so
    // the two files would share one path.
    for (const char* name : {"a\"b.cpp", "a\nb.cpp", "a\rb.cpp", "a\x7F.cpp", "Orders.h"}) {
        CurrentDirectoryGuard keep;
        ScriptedUser user;
        GenerationRequest request = RequestFor(table, "", name);
        WriterContext context{table, "Orders_Get", user, kOrdersGuid};
        ProjectFolderHistory history = ProjectFolderHistory::Load(store);
        const RunResult result =
            ConfirmGenerateClass(request, "COrders", dir.Path(), context, history, store);
        EXPECT_FALSE(result.written) << name;
        EXPECT_EQ(result.focus, FocusBox::ClassName) << name;
        EXPECT_EQ(user.Texts(), std::vector<std::string>{kInvalidFileName}) << name;
    }
    EXPECT_TRUE(dir.Names().empty());
    EXPECT_EQ(FileNameProblem("Orders.cpp"), "");
    // A name without an extension passes, since its header name is ".h" and so differs from it.
    EXPECT_EQ(FileNameProblem("x"), "");
}

TEST_F(GenerationRun, ADeclinedHeaderKeepsTheImplementationAndTheOldHistory)
{
    WriteBytes(dir / "Orders.h", "old header");
    // No Orders.cpp exists yet, so the single "no" answers the question about the existing header.
    // The implementation is still put in place, but the run counts as not written and the history
    // is not saved.
    ScriptedUser user({false});
    const RunResult result = Confirm(user, "COrders", dir.Path());
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.focus, FocusBox::None);
    EXPECT_EQ(ReadBytes(dir / "Orders.cpp"), ReadBytes(GoldenPath("Orders.cpp")));
    EXPECT_EQ(ReadBytes(dir / "Orders.h"), "old header");
    EXPECT_EQ(store.WriteCount(), 0);
}

TEST_F(GenerationRun, ADeclinedImplementationStopsBeforeTheHeader)
{
    WriteBytes(dir / "Orders.cpp", "old");
    ScriptedUser user({false});
    EXPECT_FALSE(Confirm(user, "COrders", dir.Path()).written);
    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Orders.cpp"});
}

// The pair changes together: a header that cannot be written leaves the
// implementation file unwritten too, and no temporary file behind.
TEST_F(GenerationRun, AFailedHeaderOpenAsksForTheProjectDirFocus)
{
    // A folder takes the header's name, so no file can be written there even though the scripted
    // answer is yes. The final listing must hold that folder alone, without Orders.cpp.
    ASSERT_EQ(mkdir((dir / "Orders.h").c_str(), 0755), 0);
    ScriptedUser user({true});
    const RunResult result = Confirm(user, "COrders", dir.Path());
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.focus, FocusBox::ProjectDir);
    EXPECT_EQ(store.WriteCount(), 0);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Orders.h"});
}

} // namespace
