// Times the generation of both files for tables of 100, 1,000 and 6,196
// rows (the most a SQL Server procedure has: 2,100 parameters and 4,096
// result columns) against one plain write of the same number of bytes, and
// prints the ratio, how the time grows with the rows, and what the fsync
// before each file's rename costs (the plain write with and without an
// fsync; generating pays it once per file). The figures are for
// information; the guard that matters, generating against describing, is
// printed by the database benchmark.
//
//   generator_bench [FOLDER]   (default: a new folder under the temp folder)
//
// Both sides write new files: before every timed run the files of the last
// run are removed, untimed. Replacing existing files costs more on both
// sides (the file system frees the old data, and ext4 flushes data renamed
// over an old file), so the time to generate over the files of the last run
// is printed as well, for information.

#include "ClassWriters.h"
#include "GenerationRequest.h"
#include "ProcedureColumnTable.h"
#include "UserInteraction.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class AlwaysYes : public IUserInteraction {
public:
    bool AskYesNo(const std::string&) override { return true; }
    void ShowMessage(const std::string& text, MessageIcon) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

struct RowKind {
    int32_t code;
    const char* cppType;
    const char* sqlType;
};

// A return value, then parameters and result columns of every member type.
void Fill(ProcedureColumnTable& table, int rows)
{
    const RowKind kinds[] = {
        {kParamInput, "CString", "SQL_NUMERIC"}, {kParamInputOutput, "long", "SQL_INTEGER"},
        {kParamOutput, "double", "SQL_DOUBLE"},  {kResultCol, "CString", "SQL_VARCHAR"},
        {kResultCol, "long", "SQL_INTEGER"},     {kResultCol, "TIMESTAMP_STRUCT", "SQL_TIMESTAMP"},
        {kResultCol, "BOOL", "SQL_BIT"},         {kResultCol, "float", "SQL_REAL"},
    };
    table.SetProcedureName("Bench_Procedure");
    const std::string ret = table.GetColumnKindText(kReturnValue);
    table.AddRowFromText("@RETURN_VALUE\t" + ret + "\tSQL_INTEGER\tlong\t4\tNo\t", 0);
    for (int row = 1; row < rows; ++row) {
        const RowKind& kind = kinds[static_cast<size_t>(row) % std::size(kinds)];
        const std::string kindText = table.GetColumnKindText(kind.code);
        const std::string name =
            (kind.code == kResultCol ? "column " : "@param_") + std::to_string(row);
        table.AddRowFromText(name + "\t" + kindText + "\t" + kind.sqlType + "\t" + kind.cppType +
                                 "\t19\tYes\t",
                             row);
        table.SetScale(row, 4);
    }
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

size_t FileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

struct Figures {
    int rows;
    size_t bytes;
    double generate;
    double replace;
    double plainWrite;
    double plainSynced; // the plain write followed by an fsync
};

// The best of a few runs, each preceded by the untimed preparation.
template <typename Prepare, typename Work> double Best(int runs, Prepare prepare, Work work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = Clock::now();
        work();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

Figures Measure(const std::string& folder, int rows)
{
    ProcedureColumnTable table;
    Fill(table, rows);
    GenerationRequest request;
    CopyTableCounts(request, table);
    request.ClassName = "CBench";
    request.FileName = "Bench.cpp";
    request.ProjectDirectory = folder;
    AlwaysYes user;
    WriterContext context{table, table.ProcedureName(), user, ""};

    const int runs = 15;
    const std::string cpp = folder + "/Bench.cpp";
    const std::string header = folder + "/Bench.h";
    const std::string plain = folder + "/plain.bin";
    auto removeFiles = [&] {
        for (const std::string* path : {&cpp, &header, &plain})
            unlink(path->c_str());
    };
    bool ok = true;
    auto generate = [&] {
        ok = WriteImplementationFile(request, context).written &&
             WriteHeaderFile(request, context).written && ok;
    };
    Figures f{rows, 0, 0, 0, 0, 0};
    f.generate = Best(runs, removeFiles, generate);
    f.replace = Best(
        runs, [] {}, generate);
    if (!ok)
        std::exit(1);
    f.bytes = FileSize(cpp) + FileSize(header);

    const std::string bytes(f.bytes, 'x');
    const auto plainWrite = [&](bool sync) {
        const int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::exit(1);
        if (sync && fsync(fd) != 0)
            std::exit(1);
        close(fd);
    };
    f.plainWrite = Best(runs, removeFiles, [&] { plainWrite(false); });
    f.plainSynced = Best(runs, removeFiles, [&] { plainWrite(true); });
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        if (mkdtemp(&pattern[0]) == nullptr)
            return 1;
        folder = pattern;
    }

    std::printf("%10s %12s %12s %12s %10s %8s %8s %10s\n", "rows", "bytes", "generate ms",
                "plain ms", "replace ms", "ratio", "growth", "fsync ms");
    std::vector<Figures> all;
    for (int rows : {100, 1000, 2100 + 4096}) {
        const Figures f = Measure(folder, rows);
        char growth[16] = "-";
        if (!all.empty())
            std::snprintf(growth, sizeof growth, "%.1fx", f.generate / all.back().generate);
        std::printf("%10d %12zu %12.3f %12.3f %10.3f %7.2fx %8s %10.3f\n", f.rows, f.bytes,
                    f.generate * 1e3, f.plainWrite * 1e3, f.replace * 1e3,
                    f.generate / f.plainWrite, growth, (f.plainSynced - f.plainWrite) * 1e3);
        all.push_back(f);
    }

    if (argc <= 1)
        std::filesystem::remove_all(folder);
    return 0;
}
