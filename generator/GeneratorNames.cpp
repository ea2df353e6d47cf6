/*
 * Derives the names and per-row facts that the generated class is written from. UniqueMemberStems
 * walks the table in row order, turns each column name into a stem with MakeMemberStem and numbers
 * it when the full member name is already in use. KindOfRow and MemberTypeOf map the table's texts
 * to enums, with Other for an unknown text; the kind also decides whether a member name ends in
 * "Param".
 */
#include "GeneratorNames.h"

#include "ProcedureColumnTable.h"
#include "TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

bool IsStemWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsStemByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// rowCount, but no more than the table holds.
int32_t VisitedRows(const ProcedureColumnTable& table, int32_t rowCount)
{
    return std::max(0, std::min(rowCount, static_cast<int32_t>(table.RowCount())));
}

} // namespace

std::string MakeMemberStem(const std::string& columnName)
{
    std::string stem = columnName;
    for (char& c : stem)
        if (c == ' ' || c == '.')
            c = '_';
    // The first "@" becomes a space so that a leading one is trimmed away below: "@user id" ends
    // as "user_id". Spaces of the name are "_" by now and survive the trim. An inner "@", as in
    // "a@b", ends as "aXb".
    const std::string::size_type at = stem.find('@');
    if (at != std::string::npos)
        stem[at] = ' ';
    std::string::size_type begin = 0;
    std::string::size_type end = stem.size();
    while (begin < end && IsStemWhiteSpace(stem[begin]))
        ++begin;
    while (end > begin && IsStemWhiteSpace(stem[end - 1]))
        --end;
    stem = stem.substr(begin, end - begin);
    // This works on bytes, so a two-byte UTF-8 letter becomes "XX".
    for (char& c : stem)
        if (!IsStemByte(c))
            c = 'X';
    return stem;
}

std::vector<std::string> UniqueMemberStems(const ProcedureColumnTable& table, int32_t rowCount)
{
    const int32_t rows = VisitedRows(table, rowCount);
    std::vector<std::string> stems;
    stems.reserve(static_cast<size_t>(rows));
    // A member named as one of the recordset's own would hide it: the
    // constructor's "m_nFields = 2;" would then set the column's member.
    std::unordered_set<std::string> taken = {"m_hstmt",       "m_nFields",   "m_nParams",
                                             "m_pDatabase",   "m_strFilter", "m_strSort",
                                             "m_nDefaultType"};
    // For a stem and suffix seen before, the number its last repeat got:
    // every smaller one is taken and stays taken, so the search for the
    // next repeat starts there.
    std::unordered_map<std::string, int64_t> lastNumber;
    for (int32_t row = 0; row < rows; ++row) {
        std::string stem = MakeMemberStem(table.GetCellText(row, kColumnName));
        const ColumnKind kind = KindOfRow(table.GetCellText(row, kColumnType));
        // A row of another kind reserves no member name, but its stem is still stored, so that
        // index and row number stay equal.
        if (kind != ColumnKind::Other) {
            const char* const suffix = IsParameter(kind) ? "Param" : "";
            std::string member = "m_" + stem + suffix;
            // The suffix is part of the compared name: a result column "id" and an input parameter
            // "@id" give m_id and m_idParam, and both keep the stem "id".
            if (taken.count(member) != 0) {
                // (A stem never holds a NUL, so the key tells the pairs apart.)
                int64_t& n = lastNumber[stem + '\0' + suffix];
                std::string numbered;
                do {
                    // A new key starts at 0, so the first number tried is 2. The loop is needed
                    // because a numbered name may belong to a real column: result columns "id",
                    // "id2", "id" give id, id2 and id3.
                    n = std::max<int64_t>(n + 1, 2);
                    numbered = stem + std::to_string(n);
                    member = "m_" + numbered + suffix;
                } while (taken.count(member) != 0);
                stem = std::move(numbered);
            }
            taken.insert(std::move(member));
        }
        stems.push_back(std::move(stem));
    }
    return stems;
}

std::string HeaderFileName(const std::string& fileName)
{
    // The cut is at the first dot: "a.b.cpp" gives "a.h", and a name without a dot gives just
    // ".h".
    const std::string::size_type dot = fileName.find('.');
    return (dot == std::string::npos ? std::string() : fileName.substr(0, dot)) + ".h";
}

std::string GuardName(const std::string& headerFileName, const std::string& guidSuffix)
{
    std::string guard = headerFileName;
    const std::string::size_type dot = guard.find('.');
    if (dot != std::string::npos)
        guard[dot] = '_';
    // The suffix is added after the upper-casing and keeps its own case: "Orders.h" gives
    // "ORDERS_H" followed by the suffix.
    return text::ToUpperAscii(guard) + guidSuffix;
}

namespace {

// The value of the entry whose text is the given one.
template <typename Value, size_t N>
Value Lookup(std::string_view text, const std::pair<std::string_view, Value> (&entries)[N],
             Value otherwise)
{
    // The match is exact, letter case included, so "Bool" is not found under "BOOL" and gives the
    // fallback.
    for (const auto& [entry, value] : entries)
        if (text == entry)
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
    // Kind and type come from separate columns, so either can be Other on its own;
    // WriteBindingLine skips the row in both cases.
    return {KindOfRow(table.GetCellText(row, kColumnType)),
            MemberTypeOf(table.GetCellText(row, kCppDataType))};
}
