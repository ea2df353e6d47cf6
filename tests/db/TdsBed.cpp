/*
 * Gives tests that run in parallel their own view of one server's shared request log. A name from
 * UniqueApp goes into the login through ConnectString, and Requests later picks out the log lines
 * that carry it. RequestSummary reduces those lines to short texts, so a test has to keep one name
 * for both connecting and reading.
 */
#include "TdsBed.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace tdsbed {

namespace {

std::string LogPath()
{
    // The bed's env.sh sets QUORVANE_TDS_BED; CTest gives the tests only
    // ODBCSYSINI, which is the same folder.
    const char* dir = std::getenv("QUORVANE_TDS_BED");
    if (dir == nullptr || *dir == '\0')
        dir = std::getenv("ODBCSYSINI");
    if (dir == nullptr || *dir == '\0')
        throw std::runtime_error("neither QUORVANE_TDS_BED nor ODBCSYSINI is set: the test "
                                 "needs fixture tds");
    return std::string(dir) + "/requests.jsonl";
}

} // namespace

std::string UniqueApp(const std::string& label)
{
    // The process id separates tests in different processes, the counter calls within one: label
    // "T" in process 812 gives "T-812-1", then "T-812-2".
    static std::atomic<int> counter{0};
    return label + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

std::string ConnectString(const std::string& dsn, const std::string& app)
{
    return "DSN=" + dsn + ";UID=quorvane;APP=" + app;
}

std::vector<nlohmann::json> Requests(const std::string& app)
{
    // A log that cannot be opened yields no lines, so the result is empty, just as for a name
    // without requests.
    std::ifstream in(LogPath());
    std::vector<nlohmann::json> lines;
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a line that is not whole JSON comes back discarded and is skipped.
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (!entry.is_discarded() && entry.value("app", "") == app)
            lines.push_back(std::move(entry));
    }
    return lines;
}

std::vector<std::string> RequestSummary(const std::string& app)
{
    std::vector<std::string> summary;
    for (const nlohmann::json& entry : Requests(app)) {
        std::string text = entry.value("request", "");
        if (entry.contains("name"))
            text += " " + entry["name"].get<std::string>();
        if (entry.contains("action"))
            text += " " + entry["action"].get<std::string>();
        summary.push_back(text);
    }
    return summary;
}

} // namespace tdsbed
