/*
 * Opens the bed's data sources for the tests, turns a column table into comparable text, and runs
 * a server that a test may break. PrivateServer makes a temporary folder and starts the bed script
 * on it; the connect string, the kill and the teardown all work from that folder's path. An empty
 * path means that no folder was made, and teardown then does nothing.
 */
#include "DbTestSupport.h"

#include "ProcedureColumnTable.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

void Connect(CDatabase& db, const std::string& dsn)
{
    db.SetLoginTimeout(0);
    try {
        // A failed ASSERT or FAIL leaves only this function; the calling test runs on unless it
        // checks for the failure.
        ASSERT_TRUE(db.OpenEx("DSN=" + dsn));
    } catch (const CDBException& e) {
        FAIL() << "connecting to " << dsn << ": " << e.m_strError;
    }
    db.SetQueryTimeout(0);
}

std::vector<std::string> RowTexts(const ProcedureColumnTable& table)
{
    std::vector<std::string> rows;
    for (int r = 0; r < table.RowCount(); ++r)
        rows.push_back(table.RowText(r));
    return rows;
}

namespace {

int RunScript(const std::string& args)
{
    std::string command = std::string("'") + QUORVANE_TESTBED_SCRIPT + "' " + args + " >/dev/null";
    return std::system(command.c_str());
}

} // namespace

PrivateServer::PrivateServer()
{
    char pattern[] = "/tmp/quorvane-bed-XXXXXX";
    if (!mkdtemp(pattern))
        return;
    m_dir = pattern;
    m_started = RunScript("start '" + m_dir + "' --driver '" QUORVANE_RELABEL_DRIVER "'") == 0;
}

PrivateServer::~PrivateServer()
{
    if (m_dir.empty())
        return;
    RunScript("stop '" + m_dir + "'");
    std::string command = "rm -rf '" + m_dir + "'";
    std::system(command.c_str());
}

std::string PrivateServer::ConnectString() const
{
    return "DRIVER={QuorvaneRelabel};DbmsName=Microsoft SQL Server;SOCKET=" + m_dir +
           "/mariadb.sock;DATABASE=quorvane_sample;USER=root;INITSTMT=SET SESSION "
           "sql_mode='MSSQL'";
}

void PrivateServer::Kill()
{
    std::ifstream pidFile(m_dir + "/mariadb.pid");
    pid_t pid = 0;
    if (!(pidFile >> pid) || pid <= 0)
        return;
    kill(pid, SIGKILL);
    // Signal 0 only asks whether the process exists. The wait is bounded: 100 rounds of 50 ms,
    // about 5 s.
    for (int i = 0; i < 100 && kill(pid, 0) == 0; ++i)
        usleep(50000);
}
