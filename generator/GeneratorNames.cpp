#include "GeneratorNames.h"

#include "TextUtil.h"

namespace {

bool IsMemberChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_';
}

} // namespace

std::string MakeMemberStem(const std::string& columnName)
{
    std::string stem = columnName;
    for (char& c : stem)
        if (c == ' ' || c == '.')
            c = '_';
    const std::string::size_type at = stem.find('@');
    if (at != std::string::npos)
        stem[at] = ' ';
    stem = text::Trim(stem);
    for (char& c : stem)
        if (!IsMemberChar(c))
            c = 'X';
    return stem;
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

bool IsParameterKind(const std::string& columnType)
{
    return columnType == "Param_Input" || columnType == "Param_Input_Output" ||
           columnType == "Param_Output";
}
