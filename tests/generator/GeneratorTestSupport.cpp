/*
 * Builds the tables and requests that the generator's tests feed to the writers, and compares
 * generated text with stored golden files. Rows go into the table first, each counted by its kind,
 * and a request then copies those counts, so a table has to be filled before its request is made.
 * A golden comparison reads the stored bytes and, on a mismatch, reports the first differing
 * offset together with the output of an external diff.
 */
#include "GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The position in the array is the code, counted from 1, so a result column gives 3. Reordering
// the entries would count rows under the wrong kind. The match is exact, and other text gives
// kParamTypeUnknown.
int32_t KindCode(const std::string& kind)
{
    const char* const kinds[] = {kKindParamInput, kKindParamInputOutput, kKindResultCol,
                                 kKindParamOutput, kKindReturnValue};
    for (int32_t code = 1; code <= 5; ++code)
        if (kind == kinds[code - 1])
            return code;
    return kParamTypeUnknown;
}

std::string RunDiff(const std::string& expectedPath, const std::string& actual)
{
#ifdef _WIN32
    // No diff program under Windows: the first differing offset says where.
    (void)expectedPath;
    (void)actual;
    return "(no diff under Windows)\n";
#else
    std::string actualPath = (fs::temp_directory_path() / "quorvane-golden-XXXXXX").string();
    // mkstemp creates the file and overwrites the X's in place, so it needs the string's own
    // writable buffer. The descriptor is closed at once because WriteBytes works by path.
    const int fd = mkstemp(&actualPath[0]);
    if (fd < 0)
        return "(no diff: no temporary file)\n";
    close(fd);
    WriteBytes(actualPath, actual);
    const std::string command = "diff -u '" + expectedPath + "' '" + actualPath + "' 2>&1";
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    // The file can go only now, because pclose has waited for diff to finish reading it.
    std::remove(actualPath.c_str());
    return output;
#endif
}

} // namespace

void AddRows(ProcedureColumnTable& table, std::initializer_list<TestRow> rows)
{
    for (const TestRow& r : rows) {
        // The returned text is dropped; the call is made for the count it keeps by kind.
        table.GetColumnKindText(KindCode(r.kind));
        // A line of tabs alone adds a row of empty cells at the end, which the setters below then
        // fill.
        table.AddRowFromText(std::string(kCellCount, '\t'), table.RowCount());
        const int at = table.RowCount() - 1;
        table.SetCellText(at, kColumnName, r.name);
        table.SetCellText(at, kColumnType, r.kind);
        table.SetCellText(at, kSqlDataType, r.sqlType);
        table.SetCellText(at, kCppDataType, r.cppType);
        table.SetCellText(at, kLength, r.length);
        table.SetCellText(at, kIsNullable, "Yes");
        table.SetScale(at, r.scale);
    }
}

GenerationRequest RequestFor(const ProcedureColumnTable& table, const std::string& className,
                             const std::string& fileName, const std::string& folder)
{
    GenerationRequest request;
    CopyTableCounts(request, table);
    request.ClassName = className;
    request.FileName = fileName;
    request.ProjectDirectory = folder;
    return request;
}

void FillOrdersExample(ProcedureColumnTable& table)
{
    table.SetProcedureName("Orders_Get");
    AddRows(table, {
                       {"@RETURN_VALUE", "Return_Value", "long", "SQL_INTEGER", "4"},
                       {"@region", "Param_Input", "CString", "SQL_VARCHAR", "20"},
                       {"order id", "Result_Col", "long", "SQL_INTEGER", "4"},
                       {"total", "Result_Col", "double", "SQL_DOUBLE", "8"},
                   });
}

std::string GoldenPath(const std::string& goldenName)
{
    return std::string(QUORVANE_GOLDEN_DIR) + "/" + goldenName;
}

void ExpectMatchesGolden(const std::string& actual, const std::string& goldenName)
{
    const std::string path = GoldenPath(goldenName);
    const char* regenerate = std::getenv("QUORVANE_REGENERATE_GOLDEN");
    if (regenerate != nullptr && std::string(regenerate) == "1") {
        WriteBytes(path, actual);
        return;
    }
    const std::string expected = ReadBytes(path);
    if (expected == actual)
        return;
    size_t at = 0;
    // If one text is a prefix of the other, the offset is the shorter length: "ab" against "abc"
    // gives 2.
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    ADD_FAILURE() << goldenName << " differs from the generated text at byte " << at << " (golden "
                  << expected.size() << " bytes, generated " << actual.size() << " bytes).\n"
                  << RunDiff(path, actual)
                  << "If the change is intended, regenerate the golden files with\n"
                     "  QUORVANE_REGENERATE_GOLDEN=1 ctest -R generator_tests\n"
                     "and review the diff before committing.";
}
