// Times quorvane-gen's project commands on the bench data source (DSN
// QuorvaneBench of a test bed started with --bench, 10,000 procedures; see
// project.sh), each as a whole process, against bare ODBC loops that read
// the same parameter rows (bare_catalog):
//   - --check of an unchanged project of 200 classes against listing the
//     procedures and reading their rows in one catalog pass (goal: at most
//     1.5 times);
//   - --check of 5 classes against 5 per-class describes (goal: at most 1.2);
//   - --project of the 200 classes into an empty folder, and the share of it
//     spent writing and syncing the files: its time less that of the same
//     run when every file already holds its text (and nothing is written).
// No trial executions. project_bench [RUNS [CLASSES]]

#include "ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Pads to four digits: 7 gives bench_proc_0007.
std::string ProcedureName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "bench_proc_%04d", i);
    return name;
}

// Runs the program with the arguments, its output thrown away; stops the
// benchmark when it fails.
void Run(const char* program, const std::vector<std::string>& args)
{
    if (RunChild(program, args).status != 0) {
        std::fprintf(stderr, "project_bench: %s %s... failed\n", program, args[0].c_str());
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

struct Figures {
    std::vector<double> medians; // ms, one per contender
    double medianRatio;          // of the first two, pair by pair
};

// Medians in ms over the rounds after a warm-up round, the contenders taking
// turns in each round; the ratio of the first to the second, taken pair by
// pair, so a drift of the machine's speed cancels out.
Figures Compare(int runs, const std::vector<std::function<void()>>& contenders)
{
    std::vector<std::vector<double>> times(contenders.size());
    std::vector<double> ratios;
    for (int round = 0; round <= runs; ++round) {
        std::vector<double> took;
        for (const auto& contender : contenders) {
            const auto start = std::chrono::steady_clock::now();
            contender();
            took.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        if (round == 0)
            continue;
        for (size_t c = 0; c < took.size(); ++c)
            times[c].push_back(took[c]);
        if (took.size() > 1)
            ratios.push_back(took[0] / took[1]);
    }
    Figures figures;
    for (const std::vector<double>& t : times)
        figures.medians.push_back(Median(t));
    figures.medianRatio = ratios.empty() ? 0 : Median(ratios);
    return figures;
}

// A project file of the first count bench procedures, into folder.
void WriteProject(const fs::path& file, int count, const std::string& folder)
{
    std::ofstream project(file);
    project << "{\"dataSource\": \"DSN=QuorvaneBench\", \"folder\": \"" << folder
            << "\",\n \"classes\": [";
    for (int i = 1; i <= count; ++i)
        project << (i > 1 ? ",\n  " : "\n  ") << "{\"procedure\": \"" << ProcedureName(i)
                << "\", \"class\": \"C" << ProcedureName(i) << "\"}";
    project << "]}\n";
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const int few = std::min(count, 5);

    std::string pattern = (fs::temp_directory_path() / "quorvane-project-bench-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr)
        return 1;
    const fs::path work = pattern;
    const std::string settings = work / "settings.ini";
    const std::string many = work / "many.json", five = work / "five.json";
    WriteProject(many, count, "many");
    WriteProject(five, few, "many");
    fs::create_directory(work / "many");
    const auto tool = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--settings", settings});
        Run(QUORVANE_GEN, args);
    };
    tool({"--project", many});

    const Figures check = Compare(runs, {[&] {
                                             tool({"--project", many, "--check"});
                                         },
                                         [&] {
                                             Run(BARE_CATALOG, {"pass", std::to_string(count)});
                                         }});
    const Figures checkFew =
        Compare(runs, {[&] {
                           tool({"--project", five, "--check"});
                       },
                       [&] {
                           Run(BARE_CATALOG, {"describe", std::to_string(few)});
                       }});
    const Figures generate = Compare(runs, {[&] {
                                                // Every file new, as in a first generation.
                                                fs::remove_all(work / "many");
                                                fs::create_directory(work / "many");
                                                tool({"--project", many});
                                            },
                                            [&] {
                                                tool({"--project", many});
                                            }});
    fs::remove_all(work);

    std::printf("median of %d runs, each a whole process; ratios pair by pair\n", runs);
    std::printf("  --check, %d classes unchanged        %9.1f ms\n", count, check.medians[0]);
    std::printf("  bare loop: list + one pass            %9.1f ms\n", check.medians[1]);
    std::printf("  ratio %.3f (goal: at most 1.5)\n", check.medianRatio);
    std::printf("  --check, %d classes unchanged          %9.1f ms\n", few, checkFew.medians[0]);
    std::printf("  bare loop: %d describes                 %9.1f ms\n", few, checkFew.medians[1]);
    std::printf("  ratio %.3f (goal: at most 1.2)\n", checkFew.medianRatio);
    const double writing = generate.medians[0] - generate.medians[1];
    std::printf("  --project, %d classes, empty folder  %9.1f ms  %7.2f ms per class\n", count,
                generate.medians[0], generate.medians[0] / count);
    std::printf("  --project again, nothing written      %9.1f ms\n", generate.medians[1]);
    std::printf("  writing and syncing %d files          %9.1f ms, %.0f%% of the first run\n",
                2 * count, writing, 100.0 * writing / generate.medians[0]);
    return 0;
}
