#include "TrialTransaction.h"

#include "OdbcHandle.h"
#include "ShowFailures.h"

#include <sqlext.h>

namespace {

// SQLSTATEs with which a driver says it has no manual commit mode, as
// opposed to failing to reach the server. The connection asks for ODBC 2
// behaviour, so the driver manager hands a driver's HYC00, HY092 and HY024
// on as S1C00, S1092 and S1009; both forms count.
bool MeansNoManualCommit(const std::vector<DiagRecord>& records)
{
    static const char* const kStates[] = {"HYC00", "HY092", "HY024", "S1C00",
                                          "S1092", "S1009", "IM001"};
    for (const DiagRecord& r : records)
        for (const char* state : kStates)
            if (r.sqlState == state)
                return true;
    return false;
}

SQLRETURN SetAutocommit(SQLHDBC hdbc, SQLULEN mode)
{
    SQLRETURN rc;
    do {
        rc = SQLSetConnectAttr(hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), 0);
    } while (rc == SQL_STILL_EXECUTING);
    return rc;
}

// Runs one step of End: empty when it passed, else its message.
template <typename Step> std::string Try(Step&& step)
{
    const std::exception_ptr failure = DatabaseFailureOf(step);
    return failure ? NoticeOf(failure).text : std::string();
}

} // namespace

TrialTransaction::~TrialTransaction()
{
    try {
        End();
    } catch (...) {
        // Nothing can be reported from here; End has tried both steps.
    }
}

bool TrialTransaction::Begin()
{
    SQLHDBC hdbc = m_db.m_hdbc;
    if (!hdbc)
        return true;
    SQLUSMALLINT capable = SQL_TC_NONE;
    CallChecked(SQL_HANDLE_DBC, hdbc, [&] {
        return SQLGetInfo(hdbc, SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr);
    });
    if (capable == SQL_TC_NONE)
        return false;
    SQLRETURN rc = SetAutocommit(hdbc, SQL_AUTOCOMMIT_OFF);
    if (!Check(rc)) {
        std::vector<DiagRecord> records = ReadDiagRecords(SQL_HANDLE_DBC, hdbc);
        if (MeansNoManualCommit(records))
            return false;
        throw CDBException(rc, std::move(records));
    }
    m_begun = true;
    return true;
}

std::string TrialTransaction::End()
{
    if (!m_begun)
        return {};
    m_begun = false;
    SQLHDBC hdbc = m_db.m_hdbc;
    std::string rollback = Try([&] {
        CallChecked(SQL_HANDLE_DBC, hdbc,
                    [&] { return SQLEndTran(SQL_HANDLE_DBC, hdbc, SQL_ROLLBACK); });
    });
    if (!rollback.empty()) {
        // Turning autocommit on would commit the transaction still open,
        // and keep what the trial changed. Closing the connection instead
        // makes the server discard it; later statements then find no
        // connection rather than a forgotten transaction.
        m_db.Close();
        return std::string(kRollbackFailedText) + "\n" + rollback;
    }
    return Try([&] {
        CallChecked(SQL_HANDLE_DBC, hdbc, [&] { return SetAutocommit(hdbc, SQL_AUTOCOMMIT_ON); });
    });
}
