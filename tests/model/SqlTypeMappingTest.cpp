/*
 * Checks the two texts that GetDataTypeText gives for an SQL type code: the SQL name when the last
 * argument is true, the C++ member type when it is false. Codes 9, 10 and 11 have a test of their
 * own, because their member type comes from the settings store.
 */
#include "SqlTypeMapping.h"
#include "InMemorySettingsStore.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlTypeMapping, FixedTypes)
{
    struct Case {
        int32_t code;
        const char* sqlName;
        const char* member;
    };
    // The ODBC 3 codes 91 and 93 for date and timestamp are unknown here, just like 0, 13 and -11
    // at the edges of the known codes.
    const Case cases[] = {
        {-10, "SQL_WLONGVARCHAR", "CString"},
        {-9, "SQL_WVARCHAR", "CString"},
        {-8, "SQL_WCHAR", "CString"},
        {-7, "SQL_BIT", "BOOL"},
        {-6, "SQL_TINYINT", "BYTE"},
        {-5, "SQL_BIGINT", "CString"},
        {-4, "SQL_LONGVARBINARY", "CLongBinary"},
        {-3, "SQL_VARBINARY", "CByteArray"},
        {-2, "SQL_BINARY", "CByteArray"},
        {-1, "SQL_LONGVARCHAR", "CString"},
        {1, "SQL_CHAR", "CString"},
        {2, "SQL_NUMERIC", "CString"},
        {3, "SQL_DECIMAL", "CString"},
        {4, "SQL_INTEGER", "long"},
        {5, "SQL_SMALLINT", "int"},
        {6, "SQL_FLOAT", "double"},
        {7, "SQL_REAL", "float"},
        {8, "SQL_DOUBLE", "double"},
        {12, "SQL_VARCHAR", "CString"},
        {0, "<Type_Unknown>", "<Type_Unknown>"},
        {13, "<Type_Unknown>", "<Type_Unknown>"},
        {-11, "<Type_Unknown>", "<Type_Unknown>"},
        {93, "<Type_Unknown>", "<Type_Unknown>"},
        {91, "<Type_Unknown>", "<Type_Unknown>"},
    };
    InMemorySettingsStore store;
    for (const Case& c : cases) {
        EXPECT_EQ(GetDataTypeText(store, c.code, true), c.sqlName) << c.code;
        EXPECT_EQ(GetDataTypeText(store, c.code, false), c.member) << c.code;
    }
}

TEST(SqlTypeMapping, DateAndTimeFollowTheirSettingsAtEveryCall)
{
    InMemorySettingsStore store;
    EXPECT_EQ(GetDataTypeText(store, 11, false), "CString"); // nothing stored
    store.WriteString("Settings", "RfxTimeStamp", "   ");
    EXPECT_EQ(GetDataTypeText(store, 11, false), "CString"); // only spaces
    // Spaces, tabs and line ends around a stored value are trimmed; a value with nothing left
    // counts as not stored and gives CString.
    store.WriteString("Settings", "RfxTimeStamp", " \tCTime \r\n");
    EXPECT_EQ(GetDataTypeText(store, 11, false), "CTime");
    store.WriteString("Settings", "RfxDate", "TIMESTAMP_STRUCT");
    // The stored text is used without a check against known types, and its inner spaces stay.
    store.WriteString("Settings", "RfxTime", "My Own Type");
    EXPECT_EQ(GetDataTypeText(store, 9, false), "TIMESTAMP_STRUCT");
    EXPECT_EQ(GetDataTypeText(store, 10, false), "My Own Type");
    // The SQL-name form never depends on the option.
    EXPECT_EQ(GetDataTypeText(store, 9, true), "SQL_DATE");
    EXPECT_EQ(GetDataTypeText(store, 10, true), "SQL_TIME");
    EXPECT_EQ(GetDataTypeText(store, 11, true), "SQL_TIMESTAMP");
}

} // namespace
