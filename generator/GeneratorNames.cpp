#include "GeneratorNames.h"

#include "TextUtil.h"

namespace {

// What each byte becomes inside a stem: letters, digits and "_" stay,
// spaces and dots become "_", everything else "X". (White space at either
// end is skipped before this applies.)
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
constexpr StemBytes kStemBytes;

bool IsTrimmedWhiteSpace(char c)
{
    // A space never counts: it has become "_" by then.
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

// The steps work on each byte where it stands, so no copy is made: spaces
// and dots read as "_", the first "@" as a space, white space at either end
// is skipped, and what remains is kept or made "X" (so is an inner "@"
// that was made a space).
MemberStem::MemberStem(std::string_view columnName)
    : m_name(columnName), m_at(std::string_view::npos), m_begin(0), m_end(columnName.size())
{
    for (size_t i = 0; i < m_end; ++i)
        if (columnName[i] == '@') {
            m_at = i;
            break;
        }
    while (m_begin < m_end && IsWhiteSpaceAt(m_begin))
        ++m_begin;
    while (m_end > m_begin && IsWhiteSpaceAt(m_end - 1))
        --m_end;
}

bool MemberStem::IsWhiteSpaceAt(size_t i) const
{
    return i == m_at || IsTrimmedWhiteSpace(m_name[i]);
}

char* MemberStem::CopyTo(char* to) const
{
    const char* from = m_name.data();
    for (size_t i = m_begin; i < m_end; ++i)
        *to++ = kStemBytes.to[static_cast<unsigned char>(from[i])];
    return to;
}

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

ColumnKind KindOfRow(std::string_view columnType)
{
    using namespace std::string_view_literals;
    if (columnType == "Result_Col"sv)
        return ColumnKind::ResultColumn;
    if (columnType == "Param_Input"sv)
        return ColumnKind::Input;
    if (columnType == "Param_Input_Output"sv)
        return ColumnKind::InputOutput;
    if (columnType == "Param_Output"sv)
        return ColumnKind::Output;
    if (columnType == "Return_Value"sv)
        return ColumnKind::ReturnValue;
    return ColumnKind::Other;
}

