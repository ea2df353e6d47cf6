#include "GeneratorNames.h"

#include "ProcedureColumnTable.h"
#include "TextUtil.h"

#include <cstdint>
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

// Whether n bytes are the same; the texts compared here are short, and
// two words (which may overlap) compare them faster than a call.
template <typename Word>
bool SameEnds(const char* a, const char* b, size_t n)
{
    Word a1, a2, b1, b2;
    std::memcpy(&a1, a, sizeof(Word));
    std::memcpy(&a2, a + n - sizeof(Word), sizeof(Word));
    std::memcpy(&b1, b, sizeof(Word));
    std::memcpy(&b2, b + n - sizeof(Word), sizeof(Word));
    return a1 == b1 && a2 == b2;
}

bool SameBytes(const char* a, const char* b, size_t n)
{
    if (n >= 8 && n <= 16)
        return SameEnds<uint64_t>(a, b, n);
    if (n >= 4 && n < 8)
        return SameEnds<uint32_t>(a, b, n);
    return std::memcmp(a, b, n) == 0;
}

// The value of the entry whose text is the given one; the sizes are
// compared first, so most entries cost one comparison.
template <typename Value, size_t N>
Value Lookup(std::string_view text, const std::pair<std::string_view, Value> (&entries)[N],
             Value otherwise)
{
    for (const auto& [entry, value] : entries)
        if (text.size() == entry.size() && SameBytes(text.data(), entry.data(), text.size()))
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
