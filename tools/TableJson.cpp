#include "TableJson.h"

#include "FileText.h"
#include "GeneratorNames.h"
#include "ProcedureColumnTable.h"
#include "SqlTypeMapping.h"
#include "TableDocument.h"
#include "TextUtil.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>

using Json = nlohmann::ordered_json;

namespace {

// A count larger than this cannot come from a real procedure and would only
// make the generated marker list absurdly long.
constexpr int64_t kMaxCount = 1000000;

// Thrown by the checking helpers and caught in ReadTableJsonText. It does not derive from
// std::exception, so it needs its own handler there.
struct BadTable {
    std::string what;
};

const char* TypeName(const DocumentValue& value)
{
    return value.type;
}

// A null type pointer means the key was absent. An explicit JSON null has the type name "null", so
// it passes here and is refused by the caller as a wrong type.
const DocumentValue& Field(const DocumentValue& value, const char* key, const std::string& where)
{
    if (value.type == nullptr)
        throw BadTable{where + ": missing field \"" + key + "\""};
    return value;
}

std::string StringField(const DocumentValue& field, const char* key, const std::string& where)
{
    const DocumentValue& value = Field(field, key, where);
    if (std::strcmp(value.type, "string") != 0)
        throw BadTable{where + "." + key + ": expected a string, found " + TypeName(value)};
    return value.text;
}

// The range must include zero and lie within int32_t: low is used only for negative values and
// high only for the others, and the result is narrowed without a further check.
int32_t IntegerField(const DocumentValue& field, const char* key, const std::string& where,
                     int64_t low, int64_t high)
{
    const DocumentValue& value = Field(field, key, where);
    if (!value.isInteger)
        throw BadTable{where + "." + key + ": expected an integer, found " + TypeName(value)};
    // Compared as magnitudes, so no value of either sign can overflow.
    const bool inRange = value.isNegative ? value.magnitude <= 0u - static_cast<uint64_t>(low)
                                          : value.magnitude <= static_cast<uint64_t>(high);
    // With low -2147483648, the value -2147483648 has magnitude 2147483648, equal to the negated
    // low, and passes. With low 0 the limit for negatives is 0, so -1 is refused.
    if (!inRange)
        throw BadTable{where + "." + key + ": " + value.text + " is out of range (" +
                       std::to_string(low) + " to " + std::to_string(high) + ")"};
    return static_cast<int32_t>(value.isNegative ? -static_cast<int64_t>(value.magnitude)
                                                 : static_cast<int64_t>(value.magnitude));
}

void ExpectObject(const char* type, const std::string& where)
{
    if (std::strcmp(type, "object") != 0)
        throw BadTable{where + ": expected an object, found " + type};
}

// A text that matches none of the kinds is no error; it gives kParamTypeUnknown.
int32_t KindCode(const std::string& kind)
{
    if (kind == kKindParamInput)
        return kParamInput;
    if (kind == kKindParamInputOutput)
        return kParamInputOutput;
    if (kind == kKindResultCol)
        return kResultCol;
    if (kind == kKindParamOutput)
        return kParamOutput;
    if (kind == kKindReturnValue)
        return kReturnValue;
    return kParamTypeUnknown;
}

// The JSON names of the cells, in cell order.
const char* const kCellKeys[kCellCount] = {"name",    "kind",   "sqlType",
                                           "cppType", "length", "nullable"};
// The scale follows the cells in a row's fields. This holds only while kCellKeys and the first
// kCellCount entries of kRowFieldKeys name the same keys in the same order.
constexpr int kScaleField = kCellCount;

// A decimal integer of 32 bits at most, as the catalog gives a length.
bool IsCatalogLength(const std::string& length)
{
    const std::string::size_type digits = length.rfind('-', 0) == 0 ? 1 : 0;
    if (length.size() == digits || length.size() - digits > 10)
        return false;
    for (std::string::size_type i = digits; i < length.size(); ++i)
        if (length[i] < '0' || length[i] > '9')
            return false;
    const long long value = std::stoll(length);
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// The length and the C++ type go into the generated code as they stand:
// only what the catalog can give is taken.
void CheckCellsWrittenIntoCode(const std::string (&cells)[kCellCount], const std::string& where)
{
    const std::string& length = cells[kLength];
    if (!IsCatalogLength(length))
        throw BadTable{where + ".length: not a decimal length: \"" + text::EscapedForLine(length) +
                       "\""};
    const std::string& cppType = cells[kCppDataType];
    if (MemberTypeOf(cppType) == MemberType::Other && cppType != kTypeUnknown)
        throw BadTable{where + ".cppType: not a type the generated class can have: \"" +
                       text::EscapedForLine(cppType) + "\""};
}

void AddRow(const DocumentRow& row, const std::string& where, ProcedureColumnTable& table)
{
    ExpectObject(row.type, where);
    std::string cells[kCellCount];
    for (int c = 0; c < kCellCount; ++c)
        cells[c] = StringField(row.fields[c], kCellKeys[c], where);
    CheckCellsWrittenIntoCode(cells, where);
    const int32_t scale =
        IntegerField(row.fields[kScaleField], "scale", where, std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max());
    // The cells are set one by one, so a tab inside a text stays part of it.
    table.AddRowFromText(std::string(kCellCount, '\t'), table.RowCount());
    const int at = table.RowCount() - 1;
    for (int c = 0; c < kCellCount; ++c)
        table.SetCellText(at, c, cells[c]);
    table.SetScale(at, scale);
}

void ReadCounts(const TableDocument& document, ProcedureColumnTable& table)
{
    ExpectObject(document.countsType, "counts");
    int32_t n[kCountFieldCount];
    for (int i = 0; i < kCountFieldCount; ++i)
        n[i] = IntegerField(document.counts[i], kCountFieldKeys[i], "counts", 0, kMaxCount);
    Counts c;
    c.FieldCount = n[0];
    c.ParamCount = n[1];
    c.InputParamCount = n[2];
    c.InOutParamCount = n[3];
    c.OutputParamCount = n[4];
    c.ReturnValueCount = n[5];
    table.SetCounts(c);
}

// "procedure" is the shown text; "owner", when given, is the owner it
// begins with, which the call writes as a part of its own.
void SetProcedure(const TableDocument& document, const std::string& procedure,
                  ProcedureColumnTable& table)
{
    if (document.owner.type == nullptr) {
        table.SetProcedureName(procedure);
        return;
    }
    const std::string owner = StringField(document.owner, "owner", "the table description");
    const std::string prefix = owner + ".";
    if (procedure.compare(0, prefix.size(), prefix) != 0)
        throw BadTable{"procedure: does not begin with its owner and a \".\""};
    table.SetProcedure(ListedProcedure(owner, procedure.substr(prefix.size()), true));
}

void Fill(const TableDocument& document, ProcedureColumnTable& table)
{
    ExpectObject(document.type, "the table description");
    const std::string procedure =
        StringField(document.procedure, "procedure", "the table description");
    if (document.rowsType == nullptr)
        throw BadTable{"the table description: missing field \"rows\""};
    if (std::strcmp(document.rowsType, "array") != 0)
        throw BadTable{std::string("rows: expected an array, found ") + document.rowsType};

    SetProcedure(document, procedure, table);
    for (size_t i = 0; i < document.rows.size(); ++i)
        AddRow(document.rows[i], "rows[" + std::to_string(i) + "]", table);

    if (document.countsType != nullptr) {
        ReadCounts(document, table);
        return;
    }
    table.ResetCounts();
    for (int row = 0; row < table.RowCount(); ++row)
        table.GetColumnKindText(KindCode(table.GetCellText(row, kColumnType)));
}

} // namespace

bool ReadTableJsonText(const std::string& jsonText, ProcedureColumnTable& table, std::string& error)
{
    try {
        const std::string problem = JsonTextProblem(jsonText);
        if (!problem.empty())
            throw BadTable{problem};
        TableDocument document;
        if (!ParseTableDocument(jsonText, document, error))
            throw BadTable{error};
        Fill(document, table);
        return true;
    } catch (const BadTable& e) {
        error = e.what;
    } catch (const std::bad_alloc&) {
        error = "out of memory reading the table";
    } catch (const std::exception& e) {
        error = std::string("unreadable table: ") + e.what();
    }
    table.RemoveAllRows();
    table.SetProcedureName("");
    return false;
}

bool ReadTableJson(const std::string& path, ProcedureColumnTable& table, std::string& error)
{
    std::string text;
    if (!ReadInputFile(path, InputKind::TableFile, text, error))
        return false;
    if (ReadTableJsonText(text, table, error))
        return true;
    error = path + ": " + error;
    return false;
}

std::string WriteTableJson(const ProcedureColumnTable& table)
{
    Json rows = Json::array();
    for (int row = 0; row < table.RowCount(); ++row) {
        Json entry = Json::object();
        for (int c = 0; c < kCellCount; ++c)
            entry[kCellKeys[c]] = table.GetCellText(row, c);
        entry["scale"] = table.Scale(row);
        rows.push_back(std::move(entry));
    }
    Json document = Json::object();
    document["procedure"] = table.ProcedureName();
    if (table.Procedure().qualified)
        document["owner"] = table.Procedure().owner;
    document["rows"] = std::move(rows);
    document["counts"] = {
        {"fields", table.FieldCount()},       {"params", table.ParamCount()},
        {"input", table.InputParamCount()},   {"inout", table.InOutParamCount()},
        {"output", table.OutputParamCount()}, {"returnValue", table.ReturnValueCount()}};
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
