#include "GeneratorNames.h"

#include "ProcedureColumnTable.h"
#include "TextUtil.h"

#include <cstring>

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

// Compares with a literal of known size, which the compiler then compares
// in a few loads.
bool Is(std::string_view text, std::string_view literal)
{
    return text.size() == literal.size() &&
           std::memcmp(text.data(), literal.data(), literal.size()) == 0;
}

} // namespace

ColumnKind KindOfRow(std::string_view columnType)
{
    using namespace std::string_view_literals;
    if (Is(columnType, "Result_Col"sv))
        return ColumnKind::ResultColumn;
    if (Is(columnType, "Param_Input"sv))
        return ColumnKind::Input;
    if (Is(columnType, "Param_Input_Output"sv))
        return ColumnKind::InputOutput;
    if (Is(columnType, "Param_Output"sv))
        return ColumnKind::Output;
    if (Is(columnType, "Return_Value"sv))
        return ColumnKind::ReturnValue;
    return ColumnKind::Other;
}

MemberType MemberTypeOf(std::string_view cppType)
{
    using namespace std::string_view_literals;
    switch (cppType.size()) {
    case 3:
        return Is(cppType, "int"sv) ? MemberType::Int : MemberType::Other;
    case 4:
        return Is(cppType, "long"sv)   ? MemberType::Long
               : Is(cppType, "BOOL"sv) ? MemberType::Bool
               : Is(cppType, "BYTE"sv) ? MemberType::Byte
                                       : MemberType::Other;
    case 5:
        return Is(cppType, "float"sv)   ? MemberType::Float
               : Is(cppType, "CTime"sv) ? MemberType::Time
                                        : MemberType::Other;
    case 6:
        return Is(cppType, "double"sv) ? MemberType::Double : MemberType::Other;
    case 7:
        return Is(cppType, "CString"sv) ? MemberType::String : MemberType::Other;
    case 10:
        return Is(cppType, "CByteArray"sv) ? MemberType::ByteArray : MemberType::Other;
    case 11:
        return Is(cppType, "CLongBinary"sv) ? MemberType::LongBinary : MemberType::Other;
    case 16:
        return Is(cppType, "TIMESTAMP_STRUCT"sv) ? MemberType::Timestamp : MemberType::Other;
    default:
        return MemberType::Other;
    }
}

std::string_view MemberTypeText(MemberType type)
{
    switch (type) {
    case MemberType::Bool: return "BOOL";
    case MemberType::String: return "CString";
    case MemberType::Double: return "double";
    case MemberType::Long: return "long";
    case MemberType::Int: return "int";
    case MemberType::Byte: return "BYTE";
    case MemberType::Float: return "float";
    case MemberType::ByteArray: return "CByteArray";
    case MemberType::LongBinary: return "CLongBinary";
    case MemberType::Time: return "CTime";
    case MemberType::Timestamp: return "TIMESTAMP_STRUCT";
    case MemberType::Other: break;
    }
    return std::string_view();
}

RowFacts FactsOfRow(const ProcedureColumnTable& table, int row)
{
    return {KindOfRow(table.GetCellText(row, kColumnType)),
            MemberTypeOf(table.GetCellText(row, kCppDataType))};
}
