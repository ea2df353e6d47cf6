#include "TableJson.h"

#include "ProcedureColumnTable.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

using Json = nlohmann::ordered_json;

namespace {

// A count larger than this cannot come from a real procedure and would only
// make the generated marker list absurdly long.
constexpr int64_t kMaxCount = 1000000;

struct BadTable {
    std::string what;
};

const char* TypeName(const Json& value)
{
    return value.type_name();
}

const Json& Field(const Json& object, const char* key, const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end())
        throw BadTable{where + ": missing field \"" + key + "\""};
    return *found;
}

std::string StringField(const Json& object, const char* key, const std::string& where)
{
    const Json& value = Field(object, key, where);
    if (!value.is_string())
        throw BadTable{where + "." + key + ": expected a string, found " + TypeName(value)};
    return value.get<std::string>();
}

int32_t IntegerField(const Json& object, const char* key, const std::string& where,
                     int64_t low, int64_t high)
{
    const Json& value = Field(object, key, where);
    if (!value.is_number_integer())
        throw BadTable{where + "." + key + ": expected an integer, found " + TypeName(value)};
    const bool isUnsigned = value.is_number_unsigned();
    const int64_t n = isUnsigned && value.get<uint64_t>() > static_cast<uint64_t>(high)
                          ? high + 1
                          : value.get<int64_t>();
    if (n < low || n > high)
        throw BadTable{where + "." + key + ": " + value.dump() + " is out of range (" +
                       std::to_string(low) + " to " + std::to_string(high) + ")"};
    return static_cast<int32_t>(n);
}

const Json& ObjectAt(const Json& value, const std::string& where)
{
    if (!value.is_object())
        throw BadTable{where + ": expected an object, found " + TypeName(value)};
    return value;
}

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

void AddRow(const Json& row, const std::string& where, ProcedureColumnTable& table)
{
    ObjectAt(row, where);
    std::string cells[kCellCount];
    for (int c = 0; c < kCellCount; ++c)
        cells[c] = StringField(row, kCellKeys[c], where);
    const int32_t scale = IntegerField(row, "scale", where, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max());
    // The cells are set one by one, so a tab inside a text stays part of it.
    table.AddRowFromText(std::string(kCellCount, '\t'), table.RowCount());
    const int at = table.RowCount() - 1;
    for (int c = 0; c < kCellCount; ++c)
        table.SetCellText(at, c, cells[c]);
    table.SetScale(at, scale);
}

void ReadCounts(const Json& counts, ProcedureColumnTable& table)
{
    ObjectAt(counts, "counts");
    ProcedureColumnTable::Counts c;
    c.fields = IntegerField(counts, "fields", "counts", 0, kMaxCount);
    c.params = IntegerField(counts, "params", "counts", 0, kMaxCount);
    c.input = IntegerField(counts, "input", "counts", 0, kMaxCount);
    c.inout = IntegerField(counts, "inout", "counts", 0, kMaxCount);
    c.output = IntegerField(counts, "output", "counts", 0, kMaxCount);
    c.returnValue = IntegerField(counts, "returnValue", "counts", 0, kMaxCount);
    table.SetCounts(c);
}

void Fill(const Json& document, ProcedureColumnTable& table)
{
    ObjectAt(document, "the table description");
    const std::string procedure = StringField(document, "procedure", "the table description");
    const Json& rows = Field(document, "rows", "the table description");
    if (!rows.is_array())
        throw BadTable{std::string("rows: expected an array, found ") + TypeName(rows)};

    table.SetProcedureName(procedure);
    for (size_t i = 0; i < rows.size(); ++i)
        AddRow(rows[i], "rows[" + std::to_string(i) + "]", table);

    const auto counts = document.find("counts");
    if (counts != document.end()) {
        ReadCounts(*counts, table);
        return;
    }
    table.ResetCounts();
    for (int row = 0; row < table.RowCount(); ++row)
        table.GetColumnKindText(KindCode(table.GetCellText(row, kColumnType)));
}

} // namespace

bool ReadTableJsonText(const std::string& jsonText, ProcedureColumnTable& table,
                       std::string& error)
{
    try {
        Fill(Json::parse(jsonText), table);
        return true;
    } catch (const Json::parse_error& e) {
        error = std::string("malformed JSON: ") + e.what();
    } catch (const BadTable& e) {
        error = e.what;
    }
    table.RemoveAllRows();
    table.SetProcedureName("");
    return false;
}

bool ReadTableJson(const std::string& path, ProcedureColumnTable& table, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        error = path + ": " + std::strerror(readError);
        return false;
    }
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
    document["rows"] = std::move(rows);
    document["counts"] = {{"fields", table.FieldCount()},
                          {"params", table.ParamCount()},
                          {"input", table.InputParamCount()},
                          {"inout", table.InOutParamCount()},
                          {"output", table.OutputParamCount()},
                          {"returnValue", table.ReturnValueCount()}};
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
