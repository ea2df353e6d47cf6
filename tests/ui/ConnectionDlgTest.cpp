// The connection dialog: the connection string it builds (values that would
// end an attribute or start another are braced), the masked password, what
// OK returns, and what it says when there is no data source to choose.

#include "CConnectionDlg.h"
#include "Version.h"
#include "WindowTestSupport.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // The old value is copied into m_old before setenv runs, because the pointer getenv returns
    // may be invalid after the environment changes. The name is kept as a bare pointer, so it must
    // outlive the object; the tests pass string literals.
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        // An empty m_old means the variable did not exist before, so it is removed again. Setting
        // it to "" instead would leave a variable that getenv still finds.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, at the end of its own life, so copying is
    // ruled out.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ConnectionString, ValuesThatCouldChangeTheAttributesAreBraced)
{
    // A closing brace inside a braced value is doubled, so x}y becomes {x}}y}. Spaces at either
    // end need braces while a space in the middle does not, and an empty value stays empty instead
    // of becoming {}.
    const std::pair<const char*, const char*> cases[] = {{"Orders", "Orders"},
                                                         {"", ""},
                                                         {"a;b", "{a;b}"},
                                                         {"me;DSN=Other", "{me;DSN=Other}"},
                                                         {"x}y", "{x}}y}"},
                                                         {" lead", "{ lead}"},
                                                         {"trail ", "{trail }"},
                                                         {"p=w", "{p=w}"},
                                                         {"inner space", "inner space"}};
    for (const auto& [value, quoted] : cases)
        EXPECT_EQ(QuoteConnectionValue(value), quoted) << value;

    // Empty user and password leave out UID and PWD altogether. In the second string each value is
    // quoted by itself, so the semicolon of p;w stays inside PWD and does not end it.
    EXPECT_EQ(BuildConnectionString("Orders", "", ""), "DSN=Orders;");
    EXPECT_EQ(BuildConnectionString("Orders", "me", "p;w"), "DSN=Orders;UID=me;PWD={p;w};");
}

TEST(ConnectionDialog, ChoiceComesFromTheSelectedSourceOrTheTypedString)
{
    const std::vector<DataSourceInfo> sources = {{"Orders", "FreeTDS", false},
                                                 {"Archive", "ODBC Driver 18", true}};
    // Archive stands second in the list, so finding it selected cannot come from a fallback to the
    // first source.
    CConnectionDlg dialog(sources, "Archive");
    EXPECT_EQ(dialog.SelectedDataSource(), "Archive") << "the last choice is preselected";
    EXPECT_EQ(dialog.SourceList()->topLevelItem(0)->text(2), QStringLiteral("User"));
    EXPECT_EQ(dialog.SourceList()->topLevelItem(1)->text(2), QStringLiteral("System"));
    EXPECT_EQ(dialog.PasswordBox()->echoMode(), QLineEdit::Password);
    // A typed connection string can hold a password too, so its box may not show plain text
    // either. The exact echo mode is left open.
    EXPECT_NE(dialog.ConnectionStringBox()->echoMode(), QLineEdit::Normal);

    dialog.UserBox()->setText(QStringLiteral("me"));
    dialog.PasswordBox()->setText(QStringLiteral("secret"));
    ConnectionChoice choice = dialog.Choice();
    EXPECT_EQ(choice.connectString, "DSN=Archive;UID=me;PWD=secret;");
    EXPECT_EQ(choice.dataSourceName, "Archive");

    // Archive is still selected and the user and password boxes are still filled, yet the typed
    // string wins: it is taken with its outer spaces trimmed and nothing appended.
    dialog.ConnectionStringBox()->setText(QStringLiteral("  DRIVER=FreeTDS;SERVER=db  "));
    choice = dialog.Choice();
    EXPECT_EQ(choice.connectString, "DRIVER=FreeTDS;SERVER=db");
    EXPECT_EQ(choice.dataSourceName, "") << "a typed string is not remembered";
}

TEST(ConnectionDialog, OkNeedsASourceOrAString)
{
    // With no source to select, OK depends on the typed string alone, and it must follow the text
    // at once, without another event.
    CConnectionDlg empty({}, "");
    EXPECT_FALSE(empty.OkButton()->isEnabled());
    empty.ConnectionStringBox()->setText(QStringLiteral("DSN=Orders"));
    EXPECT_TRUE(empty.OkButton()->isEnabled());

    CConnectionDlg first({{"Orders", "FreeTDS", false}}, "Missing");
    EXPECT_EQ(first.SelectedDataSource(), "Orders") << "an unknown last choice selects the first";
    EXPECT_TRUE(first.OkButton()->isEnabled());
}

TEST(ConnectionDialog, WithoutDataSourcesItSaysHowToAddOneInTheFilesTheDriverManagerReads)
{
    // Locals are destroyed in reverse order, so both variables get their old values back before
    // the folder they point into is removed.
    TempDir odbc;
    ScopedEnvironment system("ODBCSYSINI", odbc.Path());
    ScopedEnvironment user("ODBCINI", odbc / "mine.ini");
    CConnectionDlg empty({}, "");
    ASSERT_NE(empty.NoDataSourceHint(), nullptr);
    EXPECT_TRUE(empty.NoDataSourceHint()->isVisibleTo(&empty));
    const QString text = CConnectionDlg::NoDataSourceText();
    // ODBCINI names the user's file itself, whereas ODBCSYSINI names a folder in which the system
    // file is odbc.ini. The hint has to follow both variables and also quote the README heading.
    for (const std::string& part : {odbc / "mine.ini", odbc / "odbc.ini",
                                    std::string("\"Real SQL Server or Sybase servers\"")})
        EXPECT_TRUE(text.contains(QString::fromStdString(part)))
            << part << " in " << text.toStdString();
    // Both variables override the usual places, so naming those here would send the user to files
    // that are not read.
    EXPECT_FALSE(text.contains(QStringLiteral("/etc/odbc.ini")));
    EXPECT_FALSE(text.contains(QStringLiteral("~/.odbc.ini")));
    // Shown with its paths kept whole on one line: no break after a slash.
    const QString shown = empty.NoDataSourceHint()->text();
    // U+2060 is the word joiner: it has no width and forbids a line break at its place. Taking it
    // out must give back exactly the plain text.
    EXPECT_EQ(QString(shown).remove(QChar(0x2060)), text);
    EXPECT_TRUE(shown.contains(QStringLiteral("/\u2060mine.ini")));

    // The README's folder is named only where the README is installed.
    const DataSourceFiles files{"/u/.odbc.ini", "/s/odbc.ini"};
    EXPECT_TRUE(CConnectionDlg::NoDataSourceText(files, QStringLiteral("/usr/share/doc/quorvane"))
                    .contains(QStringLiteral("the README is in /usr/share/doc/quorvane.")));
    EXPECT_FALSE(CConnectionDlg::NoDataSourceText(files, QString())
                     .contains(QStringLiteral("the README is in")));
    // The expected result is worked out from the disk, so the check holds with and without an
    // installed README. A compressed README.md.gz counts as installed too.
    EXPECT_EQ(CConnectionDlg::InstalledDocDir().isEmpty(),
              !QFileInfo::exists(QString::fromUtf8(kQuorvaneDocDir) + "/README.md") &&
                  !QFileInfo::exists(QString::fromUtf8(kQuorvaneDocDir) + "/README.md.gz"));

    CConnectionDlg some({{"Orders", "FreeTDS", false}}, "");
    EXPECT_FALSE(some.NoDataSourceHint()->isVisibleTo(&some));
}

TEST(ConnectionDialog, OdbcinstReportNamesTheUserAndSystemFiles)
{
    // The system line stands before the user line and a FILE DATA SOURCES line lies between them,
    // so lines must be told apart by their label, not their position. The user path contains a
    // space and must come back whole.
    const DataSourceFiles files = ParseOdbcinstReport("unixODBC 2.3.11\n"
                                                      "DRIVERS............: /e/odbcinst.ini\n"
                                                      "SYSTEM DATA SOURCES: /e/odbc.ini\n"
                                                      "FILE DATA SOURCES..: /e/ODBCDataSources\n"
                                                      "USER DATA SOURCES..: /h/my odbc.ini\n"
                                                      "SQLULEN Size.......: 8\n");
    EXPECT_EQ(files.user, "/h/my odbc.ini");
    EXPECT_EQ(files.system, "/e/odbc.ini");
    // With CRLF line ends, the carriage return must not become the last character of a path.
    const DataSourceFiles crlf =
        ParseOdbcinstReport("SYSTEM DATA SOURCES: /e/odbc.ini\r\nUSER DATA SOURCES..: /u.ini\r\n");
    EXPECT_EQ(crlf.system, "/e/odbc.ini");
    EXPECT_EQ(crlf.user, "/u.ini");
    // Output without the expected labels, such as a shell's error, gives two empty paths.
    const DataSourceFiles none = ParseOdbcinstReport("odbcinst: command not found\n");
    EXPECT_TRUE(none.user.empty());
    EXPECT_TRUE(none.system.empty());
}

// The first start after installing: unixODBC's files list no data source,
// and the dialog Connect opens at start-up explains the empty list.
TEST(ConnectionDialog, FirstStartWithoutConfiguredSourcesShowsTheHint)
{
    // Nothing is written into the folder, so the odbc.ini that both variables lead to does not
    // exist and no source can be listed.
    TempDir odbc;
    ScopedEnvironment system("ODBCSYSINI", odbc.Path());
    ScopedEnvironment user("ODBCINI", odbc / "odbc.ini");
    WindowFixture window;
    // The -1 cannot be a count, so the check for 0 below also fails if the connection dialog never
    // opens.
    int listed = -1;
    bool hinted = false;
    // The dialog's state is copied out while it is open, and Rejected then answers it as Cancel
    // would.
    window.dialogs.answer = [&](QDialog& dialog) {
        if (auto* connection = qobject_cast<CConnectionDlg*>(&dialog)) {
            listed = connection->SourceList()->topLevelItemCount();
            hinted = connection->NoDataSourceHint()->isVisibleTo(connection);
        }
        return int(QDialog::Rejected);
    };
    window.frame->OnConnect();
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(hinted);
}

} // namespace
