/*
 * Turns an ODBC type code into text by looking it up in one constant table. A caller asks either
 * for the constant's name or for the member type; the name comes straight from the table, while
 * the date and time member types go on to the settings store.
 */
#include "SqlTypeMapping.h"

#include "Settings.h"
#include "TextUtil.h"

namespace {

// Exactly one of memberType and setting is set in each row; GetDataTypeText dereferences setting
// whenever memberType is null.
struct TypeEntry {
    int32_t code;
    const char* sqlName;
    const char* memberType; // nullptr: read from a setting
    const settings::TextSetting* setting;
};

const TypeEntry kTypes[] = {
    {-10, "SQL_WLONGVARCHAR", "CString", nullptr},
    {-9, "SQL_WVARCHAR", "CString", nullptr},
    {-8, "SQL_WCHAR", "CString", nullptr},
    {-7, "SQL_BIT", "BOOL", nullptr},
    {-6, "SQL_TINYINT", "BYTE", nullptr},
    {-5, "SQL_BIGINT", "CString", nullptr},
    {-4, "SQL_LONGVARBINARY", "CLongBinary", nullptr},
    {-3, "SQL_VARBINARY", "CByteArray", nullptr},
    {-2, "SQL_BINARY", "CByteArray", nullptr},
    {-1, "SQL_LONGVARCHAR", "CString", nullptr},
    {1, "SQL_CHAR", "CString", nullptr},
    {2, "SQL_NUMERIC", "CString", nullptr},
    {3, "SQL_DECIMAL", "CString", nullptr},
    {4, "SQL_INTEGER", "long", nullptr},
    {5, "SQL_SMALLINT", "int", nullptr},
    {6, "SQL_FLOAT", "double", nullptr},
    {7, "SQL_REAL", "float", nullptr},
    {8, "SQL_DOUBLE", "double", nullptr},
    {9, "SQL_DATE", nullptr, &settings::RfxDate},
    {10, "SQL_TIME", nullptr, &settings::RfxTime},
    {11, "SQL_TIMESTAMP", nullptr, &settings::RfxTimeStamp},
    {12, "SQL_VARCHAR", "CString", nullptr},
};

const TypeEntry* Find(int32_t code)
{
    for (const TypeEntry& entry : kTypes)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

} // namespace

std::string GetDataTypeText(const ISettingsStore& store, int32_t sqlType, bool sqlName)
{
    const TypeEntry* entry = Find(sqlType);
    if (!entry)
        return kTypeUnknown;
    // Answered before any setting is read, so code 9 gives "SQL_DATE" whatever the store holds.
    if (sqlName)
        return entry->sqlName;
    if (entry->memberType)
        return entry->memberType;
    // A setting of "  CTime " gives "CTime"; one that is empty or only white space falls back to
    // CString.
    std::string chosen = text::Trim(settings::Read(store, *entry->setting));
    return chosen.empty() ? "CString" : chosen;
}
