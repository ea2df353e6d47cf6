#pragma once
// Names the writers derive from the request and the rows: member stems, the
// header file's name and its include guard.

#include "TextSink.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ProcedureColumnTable;

// A row's "Column Name" made into a member stem: spaces and dots become "_",
// the first "@" a space, white space is trimmed from both ends, and every
// byte that is not an ASCII letter, digit or "_" becomes "X".
std::string MakeMemberStem(const std::string& columnName);

namespace generator_detail {
// What each byte becomes inside a member stem: letters, digits and "_"
// stay, spaces and dots become "_", everything else "X".
struct StemBytes {
    char to[256];
    constexpr StemBytes() : to()
    {
        for (int c = 0; c < 256; ++c) {
            const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '_';
            to[c] = keep ? static_cast<char>(c) : (c == ' ' || c == '.') ? '_' : 'X';
        }
    }
};
inline constexpr StemBytes kStemBytes{};
} // namespace generator_detail

// The member stem of a column name as a part of TextSink::Write: its size
// is known before its bytes are copied, so no copy is made first. It works
// on each byte where it stands: spaces and dots read as "_", the first "@"
// as a space, white space at either end is skipped, and what remains is
// kept or made "X" (so is an inner "@" that was made a space). Inline, as
// the writers make one for every row. (A stem never holds a "\n".)
class MemberStem {
public:
    explicit MemberStem(std::string_view columnName)
    {
        size_t at = std::string_view::npos; // the first "@"
        // Loops rather than find and copy calls: names are short.
        for (size_t i = 0; i < columnName.size(); ++i)
            if (columnName[i] == '@') {
                at = i;
                break;
            }
        size_t begin = 0;
        size_t end = columnName.size();
        while (begin < end && IsTrimmedAt(columnName, begin, at))
            ++begin;
        while (end > begin && IsTrimmedAt(columnName, end - 1, at))
            --end;
        m_from = columnName.data() + begin;
        m_size = end - begin;
        // A short stem is made once here, as the implementation file writes
        // it twice; a longer one each time it is copied.
        if (m_size <= sizeof m_short) {
            for (size_t i = 0; i < m_size; ++i)
                m_short[i] = StemByte(m_from[i]);
        }
    }
    size_t size() const { return m_size; }
    // Copies the stem's bytes to `to` and returns the end of the copy.
    char* CopyTo(char* to) const
    {
        if (m_size <= sizeof m_short) {
            text_copy::Copy(to, m_short, m_size);
        } else {
            for (size_t i = 0; i < m_size; ++i)
                to[i] = StemByte(m_from[i]);
        }
        return to + m_size;
    }

private:
    static char StemByte(char c)
    {
        return generator_detail::kStemBytes.to[static_cast<unsigned char>(c)];
    }
    // White space at either end is skipped; a space never counts (it has
    // become "_" by then), the first "@" does (it has become a space).
    static bool IsTrimmedAt(std::string_view name, size_t i, size_t at)
    {
        const char c = name[i];
        return i == at || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    const char* m_from; // the name's bytes the stem is made of
    size_t m_size;
    char m_short[32];
};

inline size_t StoredSizeLimit(const MemberStem& stem) { return stem.size(); }
inline char* StorePart(char* to, const MemberStem& stem) { return stem.CopyTo(to); }

// The part of the file name before its first "." followed by ".h"; only
// ".h" for a name without a ".".
std::string HeaderFileName(const std::string& fileName);

// The header file name with its first "." made "_", upper-cased, followed by
// the GUID suffix (which may be empty).
std::string GuardName(const std::string& headerFileName, const std::string& guidSuffix);

// The comment rule both files use between their blocks: 77 slashes.
inline constexpr std::string_view kRule =
    "/////////////////////////////////////////////////////////////////////////////";

// A row's "Column Type" text, compared exactly once per row.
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
// The text of a known member type; empty for Other.
std::string_view MemberTypeText(MemberType type);

// A row's kind and member type, read once for all the lines of the row.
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
