/*
 * Counts the sessions in one database of the test server by running the mariadb command-line
 * client through a shell pipe. The constructor creates the database, Count turns the client's text
 * output into a number, and WaitForCountAtMost polls Count.
 */
#include "ServerSessions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

ServerSessions::ServerSessions(std::string database) : m_database(std::move(database))
{
    Client("CREATE DATABASE IF NOT EXISTS " + m_database);
}

std::string ServerSessions::Client(const std::string& statement) const
{
    // The bed keeps its socket next to the ODBC files the tests are given.
    const char* bed = std::getenv("ODBCSYSINI");
    // Without ODBCSYSINI there is no socket path, so the result is empty, as it is when the client
    // fails, and Count reports -1.
    if (bed == nullptr)
        return {};
    const std::string command = "mariadb --no-defaults --socket='" + std::string(bed) +
                                "/mariadb.sock' -N -B -e \"" + statement + "\" 2>/dev/null";
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        if (pclose(pipe) != 0)
            return {};
    }
    return output;
}

int ServerSessions::Count() const
{
    const std::string output = Client(
        "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '" + m_database + "'");
    if (output.empty())
        return -1;
    return std::atoi(output.c_str());
}

int ServerSessions::WaitForCountAtMost(int expected) const
{
    int count = Count();
    // Sleeps at most 100 times 50 ms, 5 seconds, plus the time the client runs take.
    for (int attempt = 0; attempt < 100 && count > expected; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        count = Count();
    }
    return count;
}
