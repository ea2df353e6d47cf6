// The About box on a live connection of the test bed.
#include "CAboutBox.h"
#include "CDatabase.h"
#include "InMemorySettingsStore.h"

#include <gtest/gtest.h>

#include <sqlext.h>

namespace {

TEST(AboutBoxConnected, ShowsOneRowOfDriverNameDriverVersionAndOdbcVersion)
{
    CDatabase db;
    db.SetLoginTimeout(0);
    ASSERT_TRUE(db.OpenEx("DSN=QuorvaneSqlServer"));
    InMemorySettingsStore store;
    CAboutBox box(&db, store);
    const QAbstractItemModel& model = *box.InfoList().model();
    ASSERT_EQ(model.rowCount(), 1);

    // What the driver and the driver manager say, asked directly.
    std::string expected[3];
    const SQLUSMALLINT infos[] = {SQL_DRIVER_NAME, SQL_DRIVER_VER, SQL_ODBC_VER};
    for (int i = 0; i < 3; ++i) {
        SQLCHAR buffer[200] = {};
        SQLSMALLINT length = 0;
        ASSERT_TRUE(SQL_SUCCEEDED(SQLGetInfo(db.m_hdbc, infos[i], buffer, sizeof buffer, &length)));
        expected[i] = reinterpret_cast<const char*>(buffer);
        EXPECT_FALSE(expected[i].empty());
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(model.index(0, c).data().toString().toStdString(), expected[c]) << c;
    EXPECT_EQ(expected[2], "03.52"); // unixODBC's ODBC version
}

} // namespace
