#pragma once
// A read-only snapshot over one statement handle: the base of the catalog
// recordsets and of the trial execution's statement holder. The handle is
// allocated by the constructor when the connection is open; bound column
// buffers belong to the recordset and never move while it is open. Every
// fetched row is kept, so MoveFirst after the opening fetch works; a
// forward-only recordset fetches straight into its members and keeps no
// row, so a long result costs no more memory than a short one, and
// MoveFirst does nothing once a second row has been fetched (the members
// still hold a first and only row, so it goes back to that).

#include "CDatabase.h"
#include "CFieldExchange.h"
#include "NonCopyable.h"
#include "OdbcHandle.h"

#include <sql.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr int AFX_DB_USE_DEFAULT_TYPE = -1;

class CRecordset : private CFieldExchange::Sink, private NonCopyable {
public:
    enum OpenType { dynaset = 0, snapshot = 1, forwardOnly = 3 };
    enum OpenOptions { none = 0, readOnly = 0x0004, executeDirect = 0x2000 };

    explicit CRecordset(CDatabase* pDatabase);
    ~CRecordset() override;

    virtual std::string GetDefaultConnect() { return "ODBC;"; }
    virtual std::string GetDefaultSQL() { return ""; }
    virtual void DoFieldExchange(CFieldExchange* /*pFX*/) {}

    // Runs sql (GetDefaultSQL when null) without preparing it, binds the
    // fields and fetches the first row. Throws CDBException.
    bool Open(int openType = AFX_DB_USE_DEFAULT_TYPE, const char* sql = nullptr,
              unsigned options = none);
    // Frees the statement and the bound buffers; the recordset can be opened again.
    void Close();
    bool IsOpen() const { return m_bOpen; }

    bool IsBOF() const { return m_bBOF; }
    bool IsEOF() const { return m_bEOF; }
    void MoveFirst();
    void MoveNext();

    static SQLSMALLINT GetDefaultFieldType(SQLSMALLINT sqlType);
    static SQLLEN GetTextLen(SQLSMALLINT sqlType, SQLULEN precision);

    CDatabase* m_pDatabase;
    SQLHSTMT m_hstmt = nullptr;
    int m_nFields = 0;
    int m_nDefaultType = snapshot;

protected:
    // Opens a catalog result: call runs the catalog function on m_hstmt.
    // False when the connection is closed; throws CDBException.
    bool OpenCatalog(int openType, const std::function<SQLRETURN(SQLHSTMT)>& call);

    // The steps of an open, in order.
    void SetState(int openType, const char* sql, unsigned options);
    // False when the connection is closed. An open connection that cannot
    // give a statement (one whose server has gone) throws CDBException with
    // the connection's diagnostics rather than passing for an empty result.
    bool AllocHstmt();
    virtual void OnSetOptions(SQLHSTMT hstmt);
    void AllocStatusArrays();
    void AllocAndCacheFieldInfo();
    void AllocRowset();

    // The final return code must pass Check, or CDBException is thrown for m_hstmt.
    bool CheckReturn(SQLRETURN rc) const { return ::Check(rc); }
    [[noreturn]] void ThrowDBException(SQLRETURN rc) const;
    // Calls fn on m_hstmt again while it is still executing, then checks.
    // With the connection's cancel signal, a call that waits for the server
    // (an execution, a catalog query) can be interrupted by SQLCancel; every
    // call is refused once the work was cancelled.
    SQLRETURN CallOnStatement(const std::function<SQLRETURN(SQLHSTMT)>& fn,
                              bool waitsForServer = false);

    bool m_bBOF = true;
    bool m_bEOF = true;

private:
    // Allocates the statement if needed, applies the options, runs produce
    // to get the result, binds the fields and fetches the first row.
    bool OpenResult(const std::function<SQLRETURN(SQLHSTMT)>& produce);

    struct BoundField {
        FieldKind kind;
        void* member;
        int maxLength;
        std::unique_ptr<char[]> text;
        int32_t number = 0;
        SQLLEN indicator = 0;
    };
    struct CachedValue {
        std::string text;
        int32_t number = 0;
    };

    void AddField(FieldKind kind, void* member, int maxLength) override;
    // Fetches one more row into the cache; false at the end of the result.
    bool FetchRow();
    void LoadRow(size_t row);

    StmtHandle m_stmt;
    // The connection's cancel signal when the statement was allocated.
    CancelSignal* m_pCancelSignal = nullptr;
    int m_nOpenType = snapshot;
    std::string m_strSQL;
    unsigned m_dwOptions = none;
    bool m_bOpen = false;
    std::vector<std::unique_ptr<BoundField>> m_fields;
    // Every fetched row, field after field, row after row.
    std::deque<CachedValue> m_cache;
    size_t m_nCachedRows = 0; // fetched so far (a forward-only recordset caches none)
    long m_nCurrentRow = -1;  // -1 before the first fetch
    bool m_bFetchedAll = false;
};
