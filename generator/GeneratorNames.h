#pragma once
// Names the writers derive from the request and the rows: member stems, the
// header file's name and its include guard.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ProcedureColumnTable;

// A row's "Column Name" made into a member stem: spaces and dots become "_",
// the first "@" a space, white space is trimmed from both ends, and every
// byte that is not an ASCII letter, digit or "_" becomes "X".
std::string MakeMemberStem(const std::string& columnName);

// The member stems of rows 0 to rowCount - 1 (at most the table's rows),
// made unique within the class: a row whose member name ("m_" + stem, +
// "Param" for a parameter) an earlier row already has gets the smallest
// n = 2, 3, ... appended to its stem that gives a member name not yet
// taken. The data members of CRecordset (m_hstmt, m_nFields, m_nParams,
// m_pDatabase, m_strFilter, m_strSort, m_nDefaultType) are taken from the
// start. Rows of no column kind have no member; their entry is their plain
// stem and takes no name.
std::vector<std::string> UniqueMemberStems(const ProcedureColumnTable& table, int32_t rowCount);

// The part of the file name before its first "." followed by ".h"; only
// ".h" for a name without a ".".
std::string HeaderFileName(const std::string& fileName);

// The header file name with its first "." made "_", upper-cased, followed by
// the GUID suffix (which may be empty).
std::string GuardName(const std::string& headerFileName, const std::string& guidSuffix);

// The comment rule both files use between their blocks: 77 slashes.
inline constexpr std::string_view kRule =
    "/////////////////////////////////////////////////////////////////////////////";

// A row's "Column Type" text among those the writers know.
enum class ColumnKind : uint8_t { Other, Input, InputOutput, Output, ReturnValue, ResultColumn };
ColumnKind KindOfRow(std::string_view columnType);

// A row's "C++ Data Type" text among those the writers know.
enum class MemberType : uint8_t {
    Other,
    Bool,       // BOOL
    String,     // CString
    Double,     // double
    Long,       // long
    Int,        // int
    Byte,       // BYTE
    Float,      // float
    ByteArray,  // CByteArray
    LongBinary, // CLongBinary
    Time,       // CTime
    Timestamp,  // TIMESTAMP_STRUCT
};
MemberType MemberTypeOf(std::string_view cppType);

// A row's kind and member type.
struct RowFacts {
    ColumnKind kind;
    MemberType type;
};
RowFacts FactsOfRow(const ProcedureColumnTable& table, int row);

// "Param_Input", "Param_Input_Output" or "Param_Output": the kinds whose
// member carries the "Param" suffix.
inline bool IsParameter(ColumnKind kind)
{
    return kind == ColumnKind::Input || kind == ColumnKind::InputOutput ||
           kind == ColumnKind::Output;
}

// The two groups the members are declared and initialised in: the fields
// (result columns) and the parameters (parameters and the return value).
// A row of no column kind is in neither.
enum class MemberGroup : uint8_t { Fields, Params };
inline bool IsInGroup(ColumnKind kind, MemberGroup group)
{
    return kind != ColumnKind::Other &&
           (kind == ColumnKind::ResultColumn) == (group == MemberGroup::Fields);
}

// The rows of the generated class: the request's rows of the table, each
// with its member stem (UniqueMemberStems). Every section of both files
// walks these, so a repeated name has one member name throughout.
struct ClassRows {
    ClassRows(const ProcedureColumnTable& rowTable, int32_t rowCount)
        : table(rowTable), stems(UniqueMemberStems(rowTable, rowCount))
    {
    }
    int Count() const { return static_cast<int>(stems.size()); }
    RowFacts Facts(int row) const { return FactsOfRow(table, row); }
    const std::string& Stem(int row) const { return stems[static_cast<size_t>(row)]; }

    const ProcedureColumnTable& table;
    std::vector<std::string> stems;
};
