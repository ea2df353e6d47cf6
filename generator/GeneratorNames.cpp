#include "GeneratorNames.h"

#include "ProcedureColumnTable.h"
#include "TextUtil.h"

#include <cstring>
#include <utility>

std::string MakeMemberStem(const std::string& columnName)
{
    const MemberStem stem(columnName);
    std::string text(stem.size(), '\0');
    stem.CopyTo(&text[0]);
    return text;
}

std::string HeaderFileName(const std::string& fileName)
{
    const std::string::size_type dot = fileName.find('.');
    return (dot == std::string::npos ? std::string() : fileName.substr(0, dot)) + ".h";
}

std::string GuardName(const std::string& headerFileName, const std::string& guidSuffix)
{
    std::string guard = headerFileName;
    const std::string::size_type dot = guard.find('.');
    if (dot != std::string::npos)
        guard[dot] = '_';
    return text::ToUpperAscii(guard) + guidSuffix;
}

namespace {

// The value of the entry whose text is the given one; the sizes are
// compared first, so most entries cost one comparison.
template <typename Value, size_t N>
Value Lookup(std::string_view text, const std::pair<std::string_view, Value> (&entries)[N],
             Value otherwise)
{
    for (const auto& [entry, value] : entries)
        if (text.size() == entry.size() && std::memcmp(text.data(), entry.data(), text.size()) == 0)
            return value;
    return otherwise;
}

} // namespace

ColumnKind KindOfRow(std::string_view columnType)
{
    static constexpr std::pair<std::string_view, ColumnKind> kKinds[] = {
        {"Result_Col", ColumnKind::ResultColumn},        {"Param_Input", ColumnKind::Input},
        {"Param_Input_Output", ColumnKind::InputOutput}, {"Param_Output", ColumnKind::Output},
        {"Return_Value", ColumnKind::ReturnValue},
    };
    return Lookup(columnType, kKinds, ColumnKind::Other);
}

MemberType MemberTypeOf(std::string_view cppType)
{
    static constexpr std::pair<std::string_view, MemberType> kTypes[] = {
        {"BOOL", MemberType::Bool},
        {"CString", MemberType::String},
        {"double", MemberType::Double},
        {"long", MemberType::Long},
        {"int", MemberType::Int},
        {"BYTE", MemberType::Byte},
        {"float", MemberType::Float},
        {"CByteArray", MemberType::ByteArray},
        {"CLongBinary", MemberType::LongBinary},
        {"CTime", MemberType::Time},
        {"TIMESTAMP_STRUCT", MemberType::Timestamp},
    };
    return Lookup(cppType, kTypes, MemberType::Other);
}

RowFacts FactsOfRow(const ProcedureColumnTable& table, int row)
{
    return {KindOfRow(table.GetCellText(row, kColumnType)),
            MemberTypeOf(table.GetCellText(row, kCppDataType))};
}
