// The Generate Class dialog on real widgets and real folders: the proposed
// names, the file name that follows the class name, the checks of OK with
// their messages and focus, the folder history, the current directory, and
// the two files it writes.

#include "CGenerateClassDlg.h"
#include "ClassWriters.h"
#include "GenerateClassRules.h"
#include "ProcedureColumnTable.h"
#include "Settings.h"
#include "WindowTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The dialog and the direct writer calls get this same value, so that their files can be compared
// byte for byte.
constexpr const char* kGuid = "1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6D";

class GenerateClassDialog : public ::testing::Test {
protected:
    GenerateClassDialog()
    {
        // Each row is preceded by a GetColumnKindText call for its kind, whose returned text is
        // not used here. Keep the pairs together and in this order when adding a row: the tests
        // check the counts per kind as well as the number of rows.
        table.GetColumnKindText(kReturnValue);
        // The row text is separated by tabs and ends in one, so its last cell is empty. The second
        // argument counts the rows from 0.
        table.AddRowFromText("@RETURN_VALUE\tReturn_Value\tSQL_INTEGER\tlong\t10\tNo\t", 0);
        table.GetColumnKindText(kParamInput);
        table.AddRowFromText("@id\tParam_Input\tSQL_INTEGER\tlong\t10\tYes\t", 1);
        table.GetColumnKindText(kResultCol);
        table.AddRowFromText("label\tResult_Col\tSQL_VARCHAR\tCString\t40\tYes\t", 2);
    }

    // The caller owns the dialog, and the moment it is destroyed matters: several tests check the
    // current directory only after that.
    std::unique_ptr<CGenerateClassDlg> Open(const ListedProcedure& procedure)
    {
        auto dialog = std::make_unique<CGenerateClassDlg>(
            GenerateClassContext{table, procedure, settings, user, browser, kGuid});
        dialog->show();
        dialog->activateWindow();
        // Widgets report hasFocus only in an active window, so the focus checks depend on this
        // wait. It is an EXPECT because the ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // Sends real key presses, so the file name is updated after each character as it is for a
    // user. Selecting everything first makes the first key replace the old name.
    static void TypeClassName(CGenerateClassDlg& dialog, const std::string& name)
    {
        dialog.ClassNameBox()->selectAll();
        QTest::keyClicks(dialog.ClassNameBox(), QString::fromStdString(name));
    }

    std::vector<std::string> ComboEntries(const CGenerateClassDlg& dialog) const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < dialog.ProjectDirBox()->count(); ++i)
            entries.push_back(dialog.ProjectDirBox()->itemText(i).toStdString());
        return entries;
    }

    ProcedureColumnTable table;
    InMemorySettingsStore settings;
    ScriptedUser user;
    ScriptedFolderBrowser browser;
};

TEST_F(GenerateClassDialog, ProposesNamesFromTheListedProcedure)
{
    // A space becomes an underscore, since the proposal must be usable as a class name. The
    // proposed file name keeps a leading C, so CustList gives CustList.cpp; dropping that letter
    // starts with typing. An empty procedure name proposes nothing, not even a bare ".cpp".
    const struct {
        const char* procedure;
        const char* className;
        const char* fileName;
    } cases[] = {{"Orders Get", "Orders_Get", "Orders_Get.cpp"},
                 {"CustList", "CustList", "CustList.cpp"},
                 {"", "", ""}};
    for (const auto& c : cases) {
        auto dialog = Open(c.procedure);
        EXPECT_EQ(dialog->ClassNameBox()->text().toStdString(), c.className);
        EXPECT_EQ(dialog->FileNameBox()->text().toStdString(), c.fileName);
        EXPECT_TRUE(dialog->FileNameBox()->isReadOnly());
        EXPECT_TRUE(dialog->ClassNameBox()->hasFocus());
        EXPECT_EQ(dialog->RowCount, 3);
        // The return value counts as a parameter as well: @RETURN_VALUE and @id make 2, and
        // "label" is the one field.
        EXPECT_EQ(dialog->counts.ParamCount, 2);
        EXPECT_EQ(dialog->counts.FieldCount, 1);
        EXPECT_EQ(dialog->counts.ReturnValueCount, 1);
    }
}

TEST_F(GenerateClassDialog, FileNameFollowsTheTypedClassName)
{
    auto dialog = Open("CustList");
    // One leading C is dropped from a typed name in either case and whatever letter follows, so
    // customers gives ustomers.cpp. The first row types the very name that was proposed and still
    // changes the file name from CustList.cpp to ustList.cpp. Outer spaces vanish from both boxes.
    const struct {
        const char* typed;
        const char* className;
        const char* fileName;
    } cases[] = {{"CustList", "CustList", "ustList.cpp"},
                 {"COrders", "COrders", "Orders.cpp"},
                 {"Orders", "Orders", "Orders.cpp"},
                 {"customers", "customers", "ustomers.cpp"},
                 {"Cx", "Cx", "x.cpp"},
                 {"  Spaced  ", "Spaced", "Spaced.cpp"}};
    for (const auto& c : cases) {
        TypeClassName(*dialog, c.typed);
        EXPECT_EQ(dialog->ClassNameBox()->text().toStdString(), c.className) << c.typed;
        EXPECT_EQ(dialog->FileNameBox()->text().toStdString(), c.fileName) << c.typed;
    }
    // An emptied class name empties the file name too, with no extension left behind.
    dialog->ClassNameBox()->clear();
    EXPECT_EQ(dialog->FileNameBox()->text(), QString());
}

TEST_F(GenerateClassDialog, RefusedConfirmationsShowTheirMessageMoveTheFocusAndWriteNothing)
{
    TempDir folder;
    const std::string missing = folder.Path() + "/missing";
    // The first two rows hold only spaces, which count as empty. The last two name a folder that
    // exists, so what is refused there is the class name, and the focus belongs in its box.
    const struct {
        const char* className;
        std::string projectDir;
        std::string message;
        bool focusClassName;
    } cases[] = {
        {"   ", folder.Path(), kClassNameRequired, true},
        {"Orders", "  ", kProjectDirRequired, false},
        {"Orders", missing, FolderDoesNotExistText(missing), false},
        {"dbo.Orders", folder.Path(), kInvalidSymbol, true},
        {"Order-Set", folder.Path(), kInvalidSymbol, true},
    };
    const std::string before = CurrentDirectory();
    for (const auto& c : cases) {
        // The scripted user is shared by all rows, so old messages are cleared to let the check
        // below demand exactly one.
        user.messages.clear();
        auto dialog = Open("dbo.Orders");
        dialog->ClassNameBox()->setText(QString::fromLatin1(c.className));
        dialog->ProjectDirBox()->setEditText(QString::fromStdString(c.projectDir));
        // The focus starts in the folder box, so for a bad class name it really has to move.
        // click() presses OK without taking the focus itself.
        dialog->ProjectDirBox()->setFocus();
        dialog->OkButton()->click();
        EXPECT_EQ(user.Texts(), std::vector<std::string>{c.message}) << c.className;
        EXPECT_EQ(user.messages.front().icon, MessageIcon::None);
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
        EXPECT_EQ(dialog->ClassNameBox()->hasFocus(), c.focusClassName) << c.className;
        EXPECT_EQ(dialog->ProjectDirBox()->hasFocus(), !c.focusClassName) << c.className;
        // The directory is compared after the dialog is gone, because a refused OK may leave the
        // process in another folder until then.
        dialog.reset();
        EXPECT_EQ(CurrentDirectory(), before);
    }
    // No row may store anything, not even a valid folder that was refused because of the class
    // name.
    EXPECT_EQ(settings.WriteCount(), 0);
    EXPECT_FALSE(FileExists(folder / "Orders.cpp"));
}

TEST_F(GenerateClassDialog, WritesBothFilesAsTheWritersDoAndRemembersTheFolder)
{
    TempDir folder;
    // Holds a second pair of files, made by calling the writers directly, against which the
    // dialog's pair is compared.
    TempDir reference;
    const std::string before = CurrentDirectory();
    {
        auto dialog = Open("sp_orders");
        TypeClassName(*dialog, "COrders");
        dialog->ProjectDirBox()->setEditText(QString::fromStdString(folder.Path()));
        dialog->OkButton()->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(user.messages.empty());
    }
    EXPECT_EQ(CurrentDirectory(), before) << "the current directory comes back";

    // The request repeats by hand what the dialog should work out: COrders as the class,
    // Orders.cpp without the C as the file, and the table's counts. Procedure name and kGuid must
    // match as well, or the bytes would differ.
    GenerationRequest request;
    CopyTableCounts(request, table);
    request.ClassName = "COrders";
    request.FileName = "Orders.cpp";
    request.ProjectDirectory = reference.Path();
    WriterContext context{table, "sp_orders", user, kGuid};
    ASSERT_TRUE(WriteImplementationFile(request, context).written);
    ASSERT_TRUE(WriteHeaderFile(request, context).written);
    for (const char* name : {"Orders.cpp", "Orders.h"}) {
        ASSERT_TRUE(FileExists(folder / name)) << name;
        EXPECT_EQ(ReadBytes(folder / name), ReadBytes(reference / name)) << name;
    }
    // One OK stores the folder in two places: as the text for the next opening and as the first
    // entry of the history.
    EXPECT_EQ(settings::Read(settings, settings::InitialDir), folder.Path());
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_1", ""), folder.Path());
}

TEST_F(GenerateClassDialog, AnOwnersProcedureProposesFromItsNameAndCallsWithTheOwner)
{
    TempDir folder;
    {
        // The owner stays out of the proposed names but goes into the call, with each part in
        // brackets of its own so that the spaces survive. The leading "? =" takes the return value
        // and the single mark in parentheses is @id; the result column gets none.
        auto dialog = Open(ListedProcedure("my schema", "Orders Get", true));
        EXPECT_EQ(dialog->ClassNameBox()->text().toStdString(), "Orders_Get");
        EXPECT_EQ(dialog->FileNameBox()->text().toStdString(), "Orders_Get.cpp");
        dialog->ProjectDirBox()->setEditText(QString::fromStdString(folder.Path()));
        dialog->OkButton()->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_NE(ReadBytes(folder / "Orders_Get.cpp")
                  .find("return _T(\"{? = CALL [my schema].[Orders Get] (?)}\");"),
              std::string::npos);
}

TEST_F(GenerateClassDialog, CancelWritesNothingAndRestoresTheCurrentDirectory)
{
    TempDir folder;
    const std::string before = CurrentDirectory();
    {
        auto dialog = Open("sp_orders");
        dialog->ProjectDirBox()->setEditText(QString::fromStdString(folder.Path()));
        ASSERT_EQ(::chdir(folder.Path().c_str()), 0); // as a refused OK may leave it
        dialog->reject();
    }
    // Cancel has to undo the chdir above, which the dialog did not make itself.
    EXPECT_EQ(CurrentDirectory(), before);
    EXPECT_EQ(settings.WriteCount(), 0);
    EXPECT_FALSE(FileExists(folder / "sp_orders.cpp"));
}

TEST_F(GenerateClassDialog, HistoryOfTenDropsTheLastAndKeepsAMatchInPlace)
{
    // Ten folders are stored, then the third is blanked, which leaves nine usable entries. The
    // spaces around InitialDir check that it is trimmed before it is shown. The setup writes
    // settings too, so the later check compares against writesBefore and not against 0.
    TempDir newest;
    for (int n = 1; n <= 10; ++n)
        settings.WriteString("Settings", settings::ProjectDirKey(n),
                             "/old/dir" + std::to_string(n));
    settings.WriteString("Settings", "ProjectDir_3", "   "); // skipped when the dialog opens
    settings::Write(settings, settings::InitialDir, "  /old/dir1  ");
    const int writesBefore = settings.WriteCount();
    {
        auto dialog = Open("sp_orders");
        EXPECT_EQ(dialog->ProjectDirBox()->currentText(), QStringLiteral("/old/dir1"));
        EXPECT_EQ(ComboEntries(*dialog).size(), 9u);
        dialog->ProjectDirBox()->setEditText(QString::fromStdString(newest.Path()));
        dialog->OkButton()->click();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_GT(settings.WriteCount(), writesBefore);
    // The new folder goes in front and the blank slot closes: dir1 and dir2 move to places 2 and
    // 3, dir4 to dir9 keep their places, and dir10 is still tenth.
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_1", ""), newest.Path());
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_2", ""), "/old/dir1");
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_3", ""), "/old/dir2");
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_10", ""), "/old/dir10")
        << "nine remembered plus the new one: nothing dropped yet";

    // Full list of ten: the eleventh distinct folder drops the last entry.
    TempDir twelfth;
    {
        auto dialog = Open("sp_orders");
        ASSERT_EQ(ComboEntries(*dialog).size(), 10u);
        dialog->ProjectDirBox()->setEditText(QString::fromStdString(twelfth.Path()));
        dialog->OkButton()->click();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    // Now the list was full, so everything moves down by one: the previous newcomer is second,
    // dir9 slides from place 9 to 10 and dir10 falls off the end.
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_1", ""), twelfth.Path());
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_2", ""), newest.Path());
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_10", ""), "/old/dir9");
}

TEST_F(GenerateClassDialog, FolderDifferingOnlyInCaseAddsNoEntry)
{
    // Two real folders whose names differ only in case (the file system
    // tells them apart, the history does not).
    TempDir base;
    const std::string lower = base / "project";
    const std::string upper = base / "PROJECT";
    // On a file system that ignores case the second mkdir fails and the test stops here, since it
    // needs two separate folders.
    ASSERT_EQ(::mkdir(lower.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(upper.c_str(), 0700), 0);
    settings.WriteString("Settings", "ProjectDir_1", "/first");
    settings.WriteString("Settings", "ProjectDir_2", lower);
    {
        auto dialog = Open("sp_orders");
        dialog->ProjectDirBox()->setEditText(QString::fromStdString(upper));
        dialog->OkButton()->click();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    // The match keeps its place and its stored spelling, so it neither moves to the front nor
    // becomes a third entry. InitialDir does take the spelling that was typed, because that is the
    // folder the files went to.
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_1", ""), "/first");
    EXPECT_EQ(settings.ReadString("Settings", "ProjectDir_2", ""), lower);
    EXPECT_FALSE(settings.Contains("Settings", "ProjectDir_3"));
    EXPECT_EQ(settings::Read(settings, settings::InitialDir), upper);
}

TEST_F(GenerateClassDialog, TypedFolderAndEnterWriteThereWhateverTheHistoryHolds)
{
    // Folders that differ from a remembered one by case, or are a prefix
    // of one, are typed and confirmed with Enter.
    TempDir base;
    for (const char* name : {"h3", "H3", "h30"})
        ASSERT_EQ(::mkdir((base / name).c_str(), 0700), 0);
    const struct {
        const char* remembered;
        const char* typed;
    } cases[] = {{"h3", "H3"}, {"H3", "h3"}, {"h30", "h3"}};
    for (const auto& c : cases) {
        // The first two rounds type a folder that matches the remembered one but for case, which
        // adds no entry, so a round starts with this one folder in the history. InitialDir is
        // emptied because the previous round's OK stored its folder there.
        settings.WriteString("Settings", "ProjectDir_1", base / c.remembered);
        settings::Write(settings, settings::InitialDir, "");
        const std::string typed = base / c.typed;
        auto dialog = Open("sp_orders");
        QLineEdit* edit = dialog->ProjectDirBox()->lineEdit();
        edit->setFocus();
        edit->clear();
        // Typing key by key gives the combo's completer the chance to change the text; setEditText
        // would go round it. The text must come out exactly as typed.
        QTest::keyClicks(edit, QString::fromStdString(typed));
        EXPECT_EQ(edit->text().toStdString(), typed) << c.typed;
        // A remembered folder the text begins with shows in the list below:
        // the first Enter closes it, leaving the text as typed.
        const QCompleter* completer = dialog->ProjectDirBox()->completer();
        QWidget* popup = completer ? completer->popup() : nullptr;
        if (popup && popup->isVisible()) {
            QTest::keyClick(popup, Qt::Key_Return);
            EXPECT_FALSE(popup->isVisible());
            EXPECT_EQ(edit->text().toStdString(), typed) << c.typed;
        }
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.typed;
        EXPECT_TRUE(FileExists(typed + "/sp_orders.cpp")) << c.typed;
        EXPECT_EQ(settings::Read(settings, settings::InitialDir), typed);
        // Later rounds use h3 again, and files left there would let the FileExists check pass
        // without anything being written.
        for (const char* file : {"/sp_orders.cpp", "/sp_orders.h"})
            ::unlink((typed + file).c_str());
    }
}

TEST_F(GenerateClassDialog, FileNameBoxLooksReadOnly)
{
    auto dialog = Open("sp_orders");
    QLineEdit* file = dialog->FileNameBox();
    EXPECT_TRUE(file->isReadOnly());
    // Inside the frame, right of the text: the dialog's face, not an edit's.
    const QPoint inside(file->width() - 5, file->height() / 2);
    const QRgb face = dialog->palette().color(QPalette::Window).rgb();
    EXPECT_EQ(file->grab().toImage().pixel(inside), face);
    // The same point in the editable box must look different. Without this, a style that paints
    // edits in the window colour would satisfy the check above for no reason.
    EXPECT_NE(dialog->ClassNameBox()->grab().toImage().pixel(inside), face);
}

TEST_F(GenerateClassDialog, BrowseStartsAtTheComboTextAndPutsTheChoiceThere)
{
    auto dialog = Open("sp_orders");
    dialog->ProjectDirBox()->setEditText(QStringLiteral("/start/here"));
    // No chosen folder means the browser was cancelled, which must leave the combo text alone.
    browser.chosen = std::nullopt;
    dialog->BrowseButton()->click();
    EXPECT_EQ(dialog->ProjectDirBox()->currentText(), QStringLiteral("/start/here"));
    browser.chosen = "/chosen/folder";
    dialog->BrowseButton()->click();
    EXPECT_EQ(dialog->ProjectDirBox()->currentText(), QStringLiteral("/chosen/folder"));
    // The member follows the choice at once, without waiting for OK.
    EXPECT_EQ(dialog->ProjectDirectory, "/chosen/folder");
    // The first call is the cancelled one, so this shows that the starting folder came from text
    // set in the box and not from an earlier choice.
    EXPECT_EQ(browser.initialFolders.front(), "/start/here");
    EXPECT_EQ(browser.titles.front(),
              "Select the folder where you want to place the generated class files.");
    EXPECT_EQ(dialog->ClassNameBox()->text(), QStringLiteral("sp_orders"));
}

} // namespace
