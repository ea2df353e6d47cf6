// The connection dialog: the connection string it builds (values that would
// end an attribute or start another are braced), the masked password, and
// what OK returns.

#include "CConnectionDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(ConnectionString, ValuesThatCouldChangeTheAttributesAreBraced)
{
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

    EXPECT_EQ(BuildConnectionString("Orders", "", ""), "DSN=Orders;");
    EXPECT_EQ(BuildConnectionString("Orders", "me", "p;w"), "DSN=Orders;UID=me;PWD={p;w};");
}

TEST(ConnectionDialog, ChoiceComesFromTheSelectedSourceOrTheTypedString)
{
    const std::vector<DataSourceInfo> sources = {{"Orders", "FreeTDS", false},
                                                 {"Archive", "ODBC Driver 18", true}};
    CConnectionDlg dialog(sources, "Archive");
    EXPECT_EQ(dialog.SelectedDataSource(), "Archive") << "the last choice is preselected";
    EXPECT_EQ(dialog.SourceList()->topLevelItem(1)->text(2), QStringLiteral("System"));
    EXPECT_EQ(dialog.PasswordBox()->echoMode(), QLineEdit::Password);
    EXPECT_NE(dialog.ConnectionStringBox()->echoMode(), QLineEdit::Normal);

    dialog.UserBox()->setText(QStringLiteral("me"));
    dialog.PasswordBox()->setText(QStringLiteral("secret"));
    ConnectionChoice choice = dialog.Choice();
    EXPECT_EQ(choice.connectString, "DSN=Archive;UID=me;PWD=secret;");
    EXPECT_EQ(choice.dataSourceName, "Archive");

    dialog.ConnectionStringBox()->setText(QStringLiteral("  DRIVER=FreeTDS;SERVER=db  "));
    choice = dialog.Choice();
    EXPECT_EQ(choice.connectString, "DRIVER=FreeTDS;SERVER=db");
    EXPECT_EQ(choice.dataSourceName, "") << "a typed string is not remembered";
}

TEST(ConnectionDialog, OkNeedsASourceOrAString)
{
    CConnectionDlg empty({}, "");
    EXPECT_FALSE(empty.OkButton()->isEnabled());
    empty.ConnectionStringBox()->setText(QStringLiteral("DSN=Orders"));
    EXPECT_TRUE(empty.OkButton()->isEnabled());

    CConnectionDlg first({{"Orders", "FreeTDS", false}}, "Missing");
    EXPECT_EQ(first.SelectedDataSource(), "Orders") << "an unknown last choice selects the first";
    EXPECT_TRUE(first.OkButton()->isEnabled());
}

} // namespace
