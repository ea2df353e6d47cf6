#pragma once
// Names the writers derive from the request and the rows: member stems, the
// header file's name and its include guard.

#include "TextBuilder.h"

#include <cstring>
#include <string>
#include <string_view>

// A row's "Column Name" made into a member stem: spaces and dots become "_",
// the first "@" a space, white space is trimmed from both ends, and every
// byte that is not an ASCII letter, digit or "_" becomes "X".
std::string MakeMemberStem(const std::string& columnName);

// The member stem of a column name without making a copy first: its size is
// known before its bytes are copied (see AppendParts).
class MemberStem {
public:
    explicit MemberStem(std::string_view columnName);
    size_t size() const { return m_end - m_begin; }
    // Copies the stem's bytes to `to` and returns the end of the copy.
    char* CopyTo(char* to) const;

private:
    bool IsWhiteSpaceAt(size_t i) const;

    std::string_view m_name;
    size_t m_at;
    size_t m_begin;
    size_t m_end;
};

// Appends all parts (texts and member stems) to out, making room once.
template <typename... Parts>
void AppendParts(TextBuilder& out, const Parts&... parts);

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
enum class ColumnKind { Other, Input, InputOutput, Output, ReturnValue, ResultColumn };
ColumnKind KindOfRow(std::string_view columnType);

// "Param_Input", "Param_Input_Output" or "Param_Output": the kinds whose
// member carries the "Param" suffix.
inline bool IsParameter(ColumnKind kind)
{
    return kind == ColumnKind::Input || kind == ColumnKind::InputOutput ||
           kind == ColumnKind::Output;
}

namespace generator_detail {
inline size_t PartSize(std::string_view part) { return part.size(); }
inline size_t PartSize(const MemberStem& part) { return part.size(); }
// Most parts are a few bytes long, for which a loop beats a call.
inline char* CopyPart(char* to, std::string_view part)
{
    if (part.size() > 16) {
        std::memcpy(to, part.data(), part.size());
        return to + part.size();
    }
    for (char c : part)
        *to++ = c;
    return to;
}
inline char* CopyPart(char* to, const MemberStem& part) { return part.CopyTo(to); }
} // namespace generator_detail

template <typename... Parts>
void AppendParts(TextBuilder& out, const Parts&... parts)
{
    using namespace generator_detail;
    char* to = out.Extend((PartSize(parts) + ...));
    ((to = CopyPart(to, parts)), ...);
}
