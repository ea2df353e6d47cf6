// The listing benchmark: peak memory and CPU time of `quorvane-gen --list`
// against a bare ODBC loop that lists the same procedures (SQLProcedures,
// the name column bound, one fetch at a time, each name printed), each run
// as a process of its own on the data source given (listing.sh starts a bed
// of 100,000 procedures). Prints the figures of each run, their medians and
// the two ratios against the goal of at most 1.5 each.

#include "BenchSupport.h"
#include "ChildProcess.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The bare loop: what listing the procedures needs and nothing more.
int BareLoop(const char* dsn)
{
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT stmt = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string in = std::string("DSN=") + dsn;
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(&in[0]), SQL_NTS,
                                        nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
        return 1;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    if (!SQL_SUCCEEDED(SQLProcedures(stmt, nullptr, 0, nullptr, 0, nullptr, 0)))
        return 1;
    SQLCHAR name[1024];
    SQLLEN length = 0;
    SQLBindCol(stmt, 3, SQL_C_CHAR, name, sizeof name, &length);
    long rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        std::printf("%s\n", reinterpret_cast<const char*>(name));
        ++rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return rows > 0 ? 0 : 1;
}

struct Figures {
    double rssMiB;
    double cpuSeconds;
};

// Runs argv with standard output to /dev/null; its peak RSS and CPU time.
bool Measure(const std::vector<std::string>& argv, Figures& figures)
{
    std::fflush(stdout); // the child would print what is buffered again
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout))
            _exit(127);
        ExecProgram(argv);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "listing_bench: %s failed (status %d)\n", argv[1].c_str(), status);
        return false;
    }
    figures.rssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    figures.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0)
        return BareLoop(argv[2]);
    if (argc != 4) {
        std::fprintf(stderr, "usage: listing_bench QUORVANE_GEN DSN RUNS | --bare DSN\n");
        return 2;
    }
    const std::string tool = argv[1], dsn = argv[2], self = "/proc/self/exe";
    char path[4096] = {};
    if (readlink(self.c_str(), path, sizeof path - 1) <= 0)
        return 1;
    const int runs = std::max(1, std::atoi(argv[3]));
    const std::vector<std::string> bare = {path, "--bare", dsn};
    const char* bed = std::getenv("QUORVANE_TESTBED");
    const std::string settings = std::string(bed ? bed : "/tmp") + "/listing-bench.ini";
    const std::vector<std::string> list = {tool,     "--connect",  "DSN=" + dsn,
                                           "--list", "--settings", settings};
    std::vector<double> rss[2], cpu[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            Figures f{};
            if (!Measure(k == 0 ? bare : list, f))
                return 1;
            rss[k].push_back(f.rssMiB);
            cpu[k].push_back(f.cpuSeconds);
            std::printf("run %d %-22s peak RSS %7.1f MiB  CPU %6.3f s\n", i + 1,
                        k == 0 ? "bare loop:" : "quorvane-gen --list:", f.rssMiB, f.cpuSeconds);
        }
    }
    const double rssRatio = Median(rss[1]) / Median(rss[0]);
    const double cpuRatio = Median(cpu[1]) / Median(cpu[0]);
    std::printf("median bare loop:           peak RSS %7.1f MiB  CPU %6.3f s\n", Median(rss[0]),
                Median(cpu[0]));
    std::printf("median quorvane-gen --list: peak RSS %7.1f MiB  CPU %6.3f s\n", Median(rss[1]),
                Median(cpu[1]));
    std::printf("ratio: peak RSS %.2f, CPU %.2f (goal: at most 1.5 each) %s\n", rssRatio, cpuRatio,
                rssRatio <= 1.5 && cpuRatio <= 1.5 ? "met" : "NOT met");
    return 0;
}
