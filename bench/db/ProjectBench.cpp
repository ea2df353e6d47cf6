// Times quorvane-gen --project on a project of 200 procedures of the bench
// data source (DSN QuorvaneBench of a test bed started with --bench; see
// project.sh) against the same 200 describes made on one connection, as
// --describe makes each, and against 200 quorvane-gen processes generating
// one class each; then the unchanged project once more.

#include "CDatabase.h"
#include "DbCommands.h"
#include "InMemorySettingsStore.h"
#include "ProcedureColumnTable.h"
#include "TableJson.h"
#include "UserInteraction.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Goes into the project file, the in-process connection and the --connect argument alike, so every
// contender works on the same data source.
const char* const kDataSource = "DSN=QuorvaneBench";

// Answers yes to every question and ends the benchmark with status 1 at the first message, so a
// failed describe can't pass as a fast one.
class FailingUser : public IUserInteraction {
public:
    bool AskYesNo(const std::string&) override { return true; }
    void ShowMessage(const std::string& text, MessageIcon) override
    {
        std::fprintf(stderr, "project_bench: %s\n", text.c_str());
        std::exit(1);
    }
};

// Pads to four digits: 7 gives bench_proc_0007.
std::string ProcedureName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "bench_proc_%04d", i);
    return name;
}

// Runs quorvane-gen with the arguments, its output thrown away; stops the
// benchmark when it fails.
void Tool(std::vector<std::string> args)
{
    const pid_t child = fork();
    if (child == 0) {
        // Standard input comes from /dev/null as well, so a read there meets end of file instead
        // of waiting at the terminal.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // The pointers lead into args, this function's own copy, which stays in place until execv
        // replaces the process.
        std::vector<char*> argv{const_cast<char*>(QUORVANE_GEN)};
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv(QUORVANE_GEN, argv.data());
        // Reached only when execv fails. _exit leaves alone the stdio buffers copied from the
        // parent, which exit would write out a second time.
        _exit(127);
    }
    int status = 0;
    // Waiting here puts the child's whole life, start-up included, into the caller's measured
    // time.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "project_bench: quorvane-gen %s... failed\n", args[0].c_str());
        std::exit(1);
    }
}

// Needs at least one value. An even count gives the upper of the two middle values: for 1, 2, 3, 4
// it is 3.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Medians in ms over the rounds after a warm-up round, the contenders taking
// turns in each round.
std::vector<double> Compare(int runs, const std::vector<std::function<void()>>& contenders)
{
    std::vector<std::vector<double>> times(contenders.size());
    for (int round = 0; round <= runs; ++round)
        for (size_t c = 0; c < contenders.size(); ++c) {
            const auto start = std::chrono::steady_clock::now();
            contenders[c]();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            // Round 0 runs but is not recorded, so runs = 3 makes four rounds and three times per
            // contender.
            if (round > 0)
                times[c].push_back(took.count());
        }
    std::vector<double> medians;
    for (const std::vector<double>& t : times)
        medians.push_back(Median(t));
    return medians;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number; raising it to 1 keeps Median from getting an empty
    // vector.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;

    std::string pattern = (fs::temp_directory_path() / "quorvane-project-bench-XXXXXX").string();
    // mkdtemp fills in the X's within pattern itself, so the path may be read only after this
    // call.
    if (mkdtemp(&pattern[0]) == nullptr)
        return 1;
    const fs::path work = pattern;
    fs::create_directory(work / "project");
    fs::create_directory(work / "single");
    const std::string settings = work / "settings.ini";
    const std::string projectFile = work / "project.json";
    {
        // The block closes the stream, so the whole text is on file before another process reads
        // it.
        std::ofstream project(projectFile);
        project << "{\"dataSource\": \"" << kDataSource << "\", \"folder\": \"project\",\n"
                << " \"classes\": [";
        for (int i = 1; i <= count; ++i)
            project << (i > 1 ? ",\n  " : "\n  ") << "{\"procedure\": \"" << ProcedureName(i)
                    << "\", \"class\": \"C" << ProcedureName(i) << "\"}";
        project << "]}\n";
    }

    CDatabase db;
    FailingUser user;
    std::string upperDbmsName;
    // Connecting once, ahead of the timing, keeps its cost out of the describes; upperDbmsName is
    // set here for them.
    if (!ConnectChecked(db, kDataSource, user, upperDbmsName))
        return 1;
    InMemorySettingsStore store;
    const GenOptions describe; // no trial execution
    size_t described = 0;

    // The order matters: names and the ratios below go by index, and the last contender needs the
    // files the first one generated in the same round.
    const std::vector<double> ms =
        Compare(runs, {[&] {
                           // Every file new, as in a first generation.
                           fs::remove_all(work / "project");
                           fs::create_directory(work / "project");
                           Tool({"--project", projectFile, "--settings", settings});
                       },
                       [&] {
                           for (int i = 1; i <= count; ++i) {
                               // A fresh table for each procedure, so no rows carry over from the
                               // one before.
                               ProcedureColumnTable table;
                               DescribeInto(table, db, upperDbmsName, ProcedureName(i), describe,
                                            store, user);
                               // The text is built as part of the timed work; its size, summed
                               // over all rounds, decides the exit status.
                               described += WriteTableJson(table).size();
                           }
                       },
                       [&] {
                           for (int i = 1; i <= count; ++i)
                               Tool({"--connect", kDataSource, "--procedure", ProcedureName(i),
                                     "--class", "C" + ProcedureName(i), "--dir", work / "single",
                                     "--yes", "--settings", settings});
                       },
                       // The same project again: nothing changed, nothing is written.
                       [&] {
                           Tool({"--project", projectFile, "--settings", settings});
                       }});
    fs::remove_all(work);

    const char* const names[] = {
        "quorvane-gen --project, one process", "describes on one connection, in process",
        "quorvane-gen processes, one class each", "--project again, nothing changed"};
    std::printf("%d procedures, median of %d runs\n", count, runs);
    for (size_t c = 0; c < ms.size(); ++c)
        std::printf("  %-40s %9.1f ms  %7.2f ms per class\n", names[c], ms[c], ms[c] / count);
    // With 1,100 ms for the project and 1,000 ms for the describes this prints 1.100, within the
    // goal. A missed goal doesn't change the exit status.
    std::printf("  project / describes %.3f (goal: at most 1.2)\n", ms[0] / ms[1]);
    std::printf("  project / processes %.3f\n", ms[0] / ms[2]);
    return described > 0 ? 0 : 1;
}
