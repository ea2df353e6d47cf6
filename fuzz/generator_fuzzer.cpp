// The generator on any table and any counts: it writes both texts (or
// refuses counts it cannot write) and never fails otherwise. Whatever the
// names hold, every line of the text ends in CR LF and holds no other
// control byte than a tab (names inside literals are escaped), and no
// member is declared twice.
//
// Input: seven counts (fields, params, input, inout, output, return values,
// rows), each one byte below 0x80 for a small count, or 0x80 and any
// signed 32-bit number in four bytes; then rows separated by 0x1E,
// each a kind byte, a type byte, a scale byte and the column name's bytes.
// The procedure name is the last row's name.

#include "ClassWriters.h"
#include "GenerationRequest.h"
#include "HeaderWriter.h"
#include "ImplementationWriter.h"
#include "ProcedureColumnTable.h"
#include "TextUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>

namespace {

const char* const kKinds[] = {"Param_Input",  "Param_Input_Output", "Result_Col",
                              "Param_Output", "Return_Value",       "<Param_Type_Unknown>"};
const char* const kTypes[] = {
    "BOOL",        "CString", "double",           "long",  "int", "BYTE", "float", "CByteArray",
    "CLongBinary", "CTime",   "TIMESTAMP_STRUCT", "CMoney"};
const char* const kSqlTypes[] = {"SQL_NUMERIC", "SQL_DECIMAL", "SQL_VARCHAR"};

// Small counts are most of what is tried; a large one is asked for, as a
// marker list of a million costs more time than a thousand small tables.
int32_t TakeCount(const uint8_t*& data, size_t& size)
{
    if (size == 0)
        return 0;
    const uint8_t first = *data++;
    --size;
    if (first < 0x80 || size < 4)
        return first & 0x7F;
    uint32_t value = 0;
    std::memcpy(&value, data, 4);
    data += 4;
    size -= 4;
    return static_cast<int32_t>(value);
}

// The text must be lines of bytes other than control bytes (tab aside),
// each ended by CR LF but the last.
void CheckLines(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                std::abort();
            ++i;
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            std::abort();
        }
    }
}

// No member declared twice: the declaration lines are "\t<type> m_<name>;".
void CheckMembers(const std::string& header)
{
    std::set<std::string> members;
    size_t at = 0;
    while ((at = header.find(" m_", at)) != std::string::npos) {
        const size_t end = header.find(";\r\n", at);
        if (end == std::string::npos)
            break;
        if (!members.insert(header.substr(at + 1, end - at - 1)).second)
            std::abort();
        at = end;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GenerationRequest request;
    request.counts.FieldCount = TakeCount(data, size);
    request.counts.ParamCount = TakeCount(data, size);
    request.counts.InputParamCount = TakeCount(data, size);
    request.counts.InOutParamCount = TakeCount(data, size);
    request.counts.OutputParamCount = TakeCount(data, size);
    request.counts.ReturnValueCount = TakeCount(data, size);
    request.RowCount = TakeCount(data, size);
    request.ClassName = "CFuzz";
    request.FileName = "Fuzz.cpp";

    ProcedureColumnTable table;
    std::string name;
    const std::string rest(reinterpret_cast<const char*>(data), size);
    for (const std::string& row : text::Split(rest, '\x1e')) {
        if (row.size() < 3)
            continue;
        const auto pick = [&](size_t i, size_t n) {
            return static_cast<unsigned char>(row[i]) % n;
        };
        const int at = table.RowCount();
        table.AddRowFromText(std::string(kCellCount, '\t'), at);
        name = row.substr(3);
        table.SetCellText(at, kColumnName, name);
        table.SetCellText(at, kColumnType, kKinds[pick(0, std::size(kKinds))]);
        table.SetCellText(at, kCppDataType, kTypes[pick(1, std::size(kTypes))]);
        table.SetCellText(at, kSqlDataType, kSqlTypes[pick(2, std::size(kSqlTypes))]);
        table.SetCellText(at, kLength, std::to_string(static_cast<unsigned char>(row[2])));
        table.SetScale(at, static_cast<int8_t>(row[2]));
    }

    std::string implementation;
    try {
        implementation = ImplementationText(request, table, name);
    } catch (const std::length_error&) {
        if (CountsProblem(request.counts).empty())
            std::abort();
        return 0;
    }
    const std::string header = HeaderText(request, table, "__FUZZ");
    CheckLines(implementation);
    CheckLines(header);
    CheckMembers(header);
    return 0;
}
