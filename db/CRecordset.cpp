/*
 * Runs an SQL text or a catalog call and moves through its rows, copying each into the member
 * variables that DoFieldExchange names. Open and OpenCatalog both end in OpenResult, which
 * executes, binds one buffer per field and moves to the first row. FetchRow takes rows from the
 * driver; unless the recordset is forward-only they are appended to m_cache, from which LoadRow
 * fills the members. m_nCurrentRow and m_nCachedRows decide whether a move needs a fetch.
 */
#include "CRecordset.h"

#include "CancelSignal.h"

#include <sqlext.h>

#include <cstring>

CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase)
{
    // A failure here shows again, with its diagnostics, when the recordset is used.
    try {
        AllocHstmt();
    } catch (const CDBException&) {
    }
}

CRecordset::~CRecordset()
{
    Close();
}

void CRecordset::ThrowDBException(SQLRETURN rc) const
{
    ::ThrowDBException(rc, SQL_HANDLE_STMT, m_hstmt);
}

// Runs a call on the statement and checks its result, going through the cancel signal if there is
// one. OpenResult passes true for waitsForServer when it executes; fetching, binding and setting
// options leave it at its default.
SQLRETURN CRecordset::CallOnStatement(const std::function<SQLRETURN(SQLHSTMT)>& fn,
                                      bool waitsForServer)
{
    return CallChecked(SQL_HANDLE_STMT, m_hstmt, [&] {
        if (!m_pCancelSignal)
            return fn(m_hstmt);
        return m_pCancelSignal->Run(m_hstmt, waitsForServer, [&] { return fn(m_hstmt); });
    });
}

void CRecordset::SetState(int openType, const char* sql, unsigned options)
{
    m_nOpenType = openType == AFX_DB_USE_DEFAULT_TYPE ? m_nDefaultType : openType;
    // The copy matters: Open passes the text of a local string, and SQLExecDirect later reads
    // m_strSQL.
    m_strSQL = sql ? sql : "";
    m_dwOptions = options | readOnly;
}

bool CRecordset::AllocHstmt()
{
    if (m_stmt)
        return true;
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        return false;
    SQLRETURN rc = m_stmt.Allocate(m_pDatabase->m_hdbc);
    // No statement exists yet, so the diagnostics are read from the connection.
    if (!SQL_SUCCEEDED(rc))
        ::ThrowDBException(rc, SQL_HANDLE_DBC, m_pDatabase->m_hdbc);
    m_hstmt = m_stmt.get();
    // The signal is picked up together with the handle; one set on the database later is seen only
    // after Close and a new allocation.
    m_pCancelSignal = m_pDatabase->GetCancelSignal();
    return true;
}

void CRecordset::OnSetOptions(SQLHSTMT hstmt)
{
    // Read at each opening, so a timeout changed after construction still applies.
    SQLULEN timeout = static_cast<SQLULEN>(m_pDatabase->GetQueryTimeout());
    CallOnStatement([&](SQLHSTMT) {
        return SQLSetStmtAttr(hstmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout),
                              0);
    });
}

void CRecordset::AllocStatusArrays()
{
    m_cache.clear();
    m_nCachedRows = 0;
    // -1 stands before the first row, so the next MoveNext asks for row 0.
    m_nCurrentRow = -1;
    m_bFetchedAll = false;
}

void CRecordset::AddField(FieldKind kind, void* member, int maxLength)
{
    // Each field has its own heap object because the driver keeps the addresses of its buffer and
    // indicator and writes there on every fetch.
    auto field = std::make_unique<BoundField>();
    field->kind = kind;
    field->member = member;
    field->maxLength = maxLength;
    if (kind == FieldKind::Text)
        field->text = std::make_unique<char[]>(static_cast<size_t>(maxLength));
    m_fields.push_back(std::move(field));
}

void CRecordset::AllocAndCacheFieldInfo()
{
    // Without this, opening again would list each member twice.
    m_fields.clear();
    CFieldExchange fx(*this);
    DoFieldExchange(&fx);
}

void CRecordset::AllocRowset()
{
    // ODBC counts result columns from 1; the order of the AddField calls alone decides which
    // column reaches which member.
    SQLUSMALLINT column = 1;
    for (const auto& field : m_fields) {
        BoundField& f = *field;
        CallOnStatement([&](SQLHSTMT h) {
            if (f.kind == FieldKind::Text)
                return SQLBindCol(h, column, SQL_C_CHAR, f.text.get(), f.maxLength, &f.indicator);
            return SQLBindCol(h, column, SQL_C_SLONG, &f.number, sizeof f.number, &f.indicator);
        });
        ++column;
    }
}

bool CRecordset::Open(int openType, const char* sql, unsigned options)
{
    std::string text = sql ? sql : GetDefaultSQL();
    SetState(openType, text.c_str(), options);
    return OpenResult([this](SQLHSTMT h) {
        return SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(m_strSQL.data()), SQL_NTS);
    });
}

bool CRecordset::OpenCatalog(int openType, const std::function<SQLRETURN(SQLHSTMT)>& call)
{
    SetState(openType, nullptr, readOnly);
    return OpenResult(call);
}

// Gives false when there is no open database; a later failure closes the recordset and is thrown
// on. The options come before produce so that the timeout covers the execution.
bool CRecordset::OpenResult(const std::function<SQLRETURN(SQLHSTMT)>& produce)
{
    if (!AllocHstmt())
        return false;
    try {
        OnSetOptions(m_hstmt);
        AllocStatusArrays();
        CallOnStatement(produce, true);
        AllocAndCacheFieldInfo();
        AllocRowset();
        // Must come before MoveNext, which does nothing on a closed recordset.
        m_bOpen = true;
        MoveNext();
    } catch (...) {
        Close();
        throw;
    }
    // With no rows, MoveNext has set m_bEOF, so both flags are true; otherwise both are false.
    m_bBOF = m_bEOF;
    return true;
}

void CRecordset::Close()
{
    m_pCancelSignal = nullptr;
    // The statement goes before m_fields, since the driver holds addresses of the buffers there.
    m_stmt.Free();
    m_hstmt = nullptr;
    m_fields.clear();
    m_cache.clear();
    m_nCachedRows = 0;
    m_nCurrentRow = -1;
    m_bFetchedAll = false;
    m_bOpen = false;
    m_bBOF = m_bEOF = true;
}

namespace {

// A fetched text column: the indicator gives the length unless the value
// was cut; NULL leaves it empty.
void AssignFetchedText(const char* buffer, SQLLEN indicator, int maxLength, std::string& text)
{
    if (indicator == SQL_NULL_DATA) {
        text.clear();
        return;
    }
    // One place is the terminator's. With maxLength 10 the limit is 9: an indicator of 4 takes 4
    // characters, while 25 means a cut value, whose length is then counted in the buffer, up to 9.
    auto limit = static_cast<size_t>(maxLength - 1);
    size_t length = indicator >= 0 && static_cast<size_t>(indicator) < limit
                        ? static_cast<size_t>(indicator)
                        : strnlen(buffer, limit);
    text.assign(buffer, length);
}

// A fetched integer column; NULL gives the kind's pseudo-NULL.
int32_t FetchedNumber(FieldKind kind, SQLLEN indicator, int32_t number)
{
    // A stored value equal to the pseudo-NULL cannot be told from NULL afterwards.
    if (indicator != SQL_NULL_DATA)
        return number;
    return kind == FieldKind::Int ? kRfxIntPseudoNull : kRfxLongPseudoNull;
}

} // namespace

bool CRecordset::FetchRow()
{
    if (m_bFetchedAll || !m_hstmt)
        return false;
    SQLRETURN rc = CallOnStatement([](SQLHSTMT h) { return SQLFetch(h); });
    if (rc == SQL_NO_DATA) {
        m_bFetchedAll = true;
        return false;
    }
    // A forward-only recordset keeps no row: the values go straight to the
    // members, so a long listing copies each value once.
    const bool keep = m_nOpenType != forwardOnly;
    for (const auto& field : m_fields) {
        const BoundField& f = *field;
        if (f.kind == FieldKind::Text) {
            std::string& text =
                keep ? m_cache.emplace_back().text : *static_cast<std::string*>(f.member);
            AssignFetchedText(f.text.get(), f.indicator, f.maxLength, text);
        } else {
            int32_t& number =
                keep ? m_cache.emplace_back().number : *static_cast<int32_t*>(f.member);
            number = FetchedNumber(f.kind, f.indicator, f.number);
        }
    }
    // Forward-only rows are counted too, though not kept; MoveFirst relies on the count.
    ++m_nCachedRows;
    if (m_pCancelSignal)
        m_pCancelSignal->CountRow();
    return true;
}

void CRecordset::LoadRow(size_t row)
{
    m_nCurrentRow = static_cast<long>(row);
    if (m_nOpenType == forwardOnly)
        return; // the members hold it since its fetch
    // The cache is flat, one entry per field: with 3 fields, row 2 starts at entry 6.
    const size_t first = row * m_fields.size();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const BoundField& f = *m_fields[i];
        if (f.kind == FieldKind::Text)
            *static_cast<std::string*>(f.member) = m_cache[first + i].text;
        else
            *static_cast<int32_t*>(f.member) = m_cache[first + i].number;
    }
}

void CRecordset::MoveNext()
{
    // Past the end already: stay there.
    if (!m_bOpen || (m_bEOF && m_nCurrentRow >= 0))
        return;
    // After MoveFirst on 3 cached rows this is 1, served from the cache; once it reaches 3, a
    // fetch is tried.
    size_t next = static_cast<size_t>(m_nCurrentRow + 1);
    if (next < m_nCachedRows || FetchRow()) {
        LoadRow(next);
        m_bEOF = false;
        return;
    }
    // One past the last row. Together with m_bEOF it makes further calls return early, and the
    // members keep the last row's values.
    m_nCurrentRow = static_cast<long>(m_nCachedRows);
    m_bEOF = true;
}

void CRecordset::MoveFirst()
{
    // Once a second row is fetched a forward-only recordset cannot go back.
    if (!m_bOpen || (m_nOpenType == forwardOnly && m_nCachedRows > 1))
        return;
    if (m_nCachedRows == 0 && !FetchRow()) {
        m_bBOF = m_bEOF = true;
        return;
    }
    LoadRow(0);
    m_bBOF = m_bEOF = false;
}

// Picks the C type for fetching an SQL type, or 0 for a type not listed. Big integers and decimals
// travel as text, which keeps all their digits. Dates are matched by their ODBC 2 codes, which fit
// the environment CDatabase sets up.
SQLSMALLINT CRecordset::GetDefaultFieldType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT: return SQL_C_BIT;
    case SQL_TINYINT: return SQL_C_UTINYINT;
    case SQL_SMALLINT: return SQL_C_SSHORT;
    case SQL_INTEGER: return SQL_C_SLONG;
    case SQL_REAL: return SQL_C_FLOAT;
    case SQL_FLOAT:
    case SQL_DOUBLE: return SQL_C_DOUBLE;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP: return SQL_C_TIMESTAMP;
    case SQL_BIGINT:
    case SQL_LONGVARCHAR:
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL: return SQL_C_CHAR;
    case SQL_LONGVARBINARY:
    case SQL_VARBINARY:
    case SQL_BINARY: return SQL_C_BINARY;
    default: return 0;
    }
}

// Gives the buffer size for a value as text: precision 10 needs 13 bytes as SQL_DECIMAL
// ("-12345678.90" and the terminator), but 11 as SQL_VARCHAR.
SQLLEN CRecordset::GetTextLen(SQLSMALLINT sqlType, SQLULEN precision)
{
    SQLLEN length = static_cast<SQLLEN>(precision);
    if (sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC)
        return length + 3; // sign, decimal point, terminator
    return length + 1;     // terminator
}
