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
    std::remove(actualPath.c_str());
    return output;
#endif
}

} // namespace

void AddRows(ProcedureColumnTable& table, std::initializer_list<TestRow> rows)
{
    for (const TestRow& r : rows) {
        table.GetColumnKindText(KindCode(r.kind));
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

ScriptedUser::~ScriptedUser()
{
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " scripted answer(s) left unused after "
                      << questions.size() << " question(s)";
}

bool ScriptedUser::AskYesNo(const std::string& text)
{
    questions.push_back(text);
    if (m_answers.empty())
        return false;
    const bool answer = m_answers.front();
    m_answers.erase(m_answers.begin());
    return answer;
}

void ScriptedUser::ShowMessage(const std::string& text, MessageIcon)
{
    messages.push_back(text);
}

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "quorvane-test-XXXXXX").string();
#ifdef _WIN32
    // The C runtime of Windows has no mkdtemp; _mktemp_s gives a free name.
    for (;;) {
        std::string name = pattern;
        if (_mktemp_s(&name[0], name.size() + 1) != 0)
            throw std::runtime_error("_mktemp_s failed");
        std::error_code error;
        if (fs::create_directory(name, error)) {
            pattern = name;
            break;
        }
        if (error)
            throw std::runtime_error("no temporary folder: " + error.message());
    }
#else
    if (mkdtemp(&pattern[0]) == nullptr)
        throw std::runtime_error("mkdtemp failed");
#endif
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Give back write permission a test may have taken away, then remove.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::vector<std::string> TempDir::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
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
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    ADD_FAILURE() << goldenName << " differs from the generated text at byte " << at << " (golden "
                  << expected.size() << " bytes, generated " << actual.size() << " bytes).\n"
                  << RunDiff(path, actual)
                  << "If the change is intended, regenerate the golden files with\n"
                     "  QUORVANE_REGENERATE_GOLDEN=1 ctest -R generator_tests\n"
                     "and review the diff before committing.";
}
