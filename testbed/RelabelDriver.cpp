// A test ODBC driver that forwards every call to the MariaDB driver and
// changes a few answers, so that a MariaDB server can stand in for the servers
// Quorvane supports:
//   - SQL_DBMS_NAME is answered from the key "DbmsName" of the data source
//     (or of the connection string), e.g. "Microsoft SQL Server";
//   - the functions listed in the key "HideFunctions" (ODBC function numbers,
//     separated by commas) are reported as unavailable by SQLGetFunctions;
//   - the key "TxnCapable", when given, is the answer to SQL_TXN_CAPABLE
//     (0 is SQL_TC_NONE: a data source that cannot undo anything);
//   - the text of the key "ProcedureNameSuffix" (e.g. ";1") is appended to
//     every PROCEDURE_NAME that SQLProcedures returns into a bound character
//     column, as SQL Server reports a procedure with its group number;
//   - the key "FetchDelayMs" makes every fetch of the connection's statements
//     wait that many milliseconds first, so a listing is slow on purpose;
//     the key "CatalogDelayMs" does the same before every SQLProcedures and
//     SQLProcedureColumns, so a catalog query is slow; SQLCancel on the
//     statement cuts either wait short (and is forwarded), and ends the
//     catalog delay of the connection's later statements;
//   - the key "LoginDelayMs" of the connection string makes SQLDriverConnect
//     wait that many milliseconds before it logs in, as a far server does;
//   - the key "AutocommitOffState" (a SQLSTATE such as HYC00) makes
//     switching autocommit off fail with that state, and "RollbackState"
//     likewise a rollback, as a driver without transactions, or a server
//     that refuses the rollback, answers; "FailureText" is then the text of
//     the refusal's record (a long one, say).
// SQLProcedureColumns is forwarded without its schema (owner) argument:
// MariaDB has no schemas and refuses one (S1C00), while the Anywhere kinds'
// stand-in sysobjects table reports owners that a describe passes on.
// With the key "BindLog" naming a file, each SQLBindParameter call on the
// connection's statements appends one line to that file: parameter number,
// parameter type, C type, SQL type and buffer length. With "CancelLog"
// naming a file, each SQLCancel forwarded for one of the connection's
// statements appends a line naming the call the statement was in
// ("SQLCancel during SQLExecDirect"), or "SQLCancel outside a call".
// Only ANSI entry points are exported, which keeps the driver manager in
// ANSI mode. Handles are the real driver's own; they pass through unchanged.

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// The driver manager finds entry points by name, so they need C linkage; the visibility attribute
// exports them even in a build that hides symbols by default.
#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef QUORVANE_REAL_DRIVER
// Used when the build defines no path of its own; the environment variable of the same name
// overrides either at run time.
#define QUORVANE_REAL_DRIVER "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so"
#endif

namespace {

struct ConnectionLabel {
    std::string dbmsName;
    std::set<int> hidden;
    std::string txnCapable; // empty: the real driver answers
    std::string bindLog;
    std::string cancelLog;
    std::string procedureNameSuffix;
    std::string autocommitOffState;
    std::string rollbackState;
    std::string failureText;
};

// A character column bound by SQLBindCol.
struct BoundText {
    // The application's memory, not owned here. It is written after a fetch, so it has to stay
    // valid until the column is bound again or unbound.
    char* buffer = nullptr;
    SQLLEN bufferLength = 0;
    SQLLEN* indicator = nullptr;
};

// What the driver keeps of a statement: its connection and bind log, its
// bound PROCEDURE_NAME column, and the suffix while an SQLProcedures result
// is open on it.
struct StatementState {
    SQLHDBC hdbc = nullptr;
    std::string bindLog;          // the connection's, if it names one
    std::string cancelLog;        // likewise
    const char* inCall = nullptr; // the entry point running on it, if any
    BoundText procedureName;
    std::string suffix;
};

// Guards g_labels and g_statements. No function holds it together with g_slowMutex, so the two
// need no locking order.
std::mutex g_mutex;
std::map<SQLHDBC, ConnectionLabel> g_labels;
std::map<SQLHSTMT, StatementState> g_statements;
// PROCEDURE_NAME is the third column of the result set that ODBC defines for SQLProcedures.
constexpr SQLUSMALLINT kProcedureNameColumn = 3;

// Loads the real driver on the first call. The static is initialised once, even with several
// threads, and a failed load is remembered too: the handle stays null and is not tried again.
void* RealDriver()
{
    static void* handle = [] {
        const char* path = std::getenv("QUORVANE_REAL_DRIVER");
        // A variable that is set but empty counts as not set. The real driver exports the same
        // function names as this one, and RTLD_LOCAL keeps them out of the global symbol lookup.
        void* h = dlopen(path && *path ? path : QUORVANE_REAL_DRIVER, RTLD_NOW | RTLD_LOCAL);
        if (!h)
            std::fprintf(stderr, "relabel driver: %s\n", dlerror());
        return h;
    }();
    return handle;
}

// Looks the name up in the real driver's own handle, so it does not find the function of the same
// name here. Gives null when the driver did not load or lacks the function; callers test for that.
template <typename Fn> Fn Real(const char* name)
{
    void* h = RealDriver();
    void* sym = h ? dlsym(h, name) : nullptr;
    return reinterpret_cast<Fn>(sym);
}

// Resolves the real entry point once and calls it; SQL_ERROR when missing.
#define FORWARD(name, ...)                                                                         \
    do {                                                                                           \
        static auto fn = Real<decltype(&name)>(#name);                                             \
        return fn ? fn(__VA_ARGS__) : SQL_ERROR;                                                   \
    } while (0)

// Upper-cases for comparing key names. The lambda takes unsigned char because toupper is undefined
// for negative values other than EOF.
std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The value of KEY in a "KEY=value;KEY=value" connection string.
std::string ConnectionStringValue(const std::string& text, const std::string& key)
{
    // Cuts the text at each semicolon and returns the first match, with key names compared without
    // regard to case. In "DSN=test;TxnCapable=0" the key "TXNCAPABLE" gives "0". A value ends at
    // the next semicolon, so a suffix such as ";1" cannot be given this way.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string pair = text.substr(pos, end - pos);
        size_t eq = pair.find('=');
        // Only the first equals sign separates, so a value may contain more of them. Spaces around
        // the key are not removed and would prevent a match.
        if (eq != std::string::npos && Upper(pair.substr(0, eq)) == Upper(key))
            return pair.substr(eq + 1);
        pos = end + 1;
    }
    return {};
}

// Reads the key from the data source's section of odbc.ini. A missing key gives the empty default,
// and the buffer holds at most 511 characters of a value.
std::string ProfileValue(const std::string& dsn, const char* key)
{
    if (dsn.empty())
        return {};
    char buffer[512] = "";
    SQLGetPrivateProfileString(dsn.c_str(), key, "", buffer, sizeof buffer, "odbc.ini");
    return buffer;
}

// The connection string wins over the data source. An empty value there looks the same as a
// missing key, so it cannot switch off what the data source sets.
std::string Lookup(const std::string& dsn, const std::string& connectString, const char* key)
{
    std::string value = ConnectionStringValue(connectString, key);
    return value.empty() ? ProfileValue(dsn, key) : value;
}

void Remember(SQLHDBC hdbc, const std::string& dsn, const std::string& connectString)
{
    ConnectionLabel label;
    label.dbmsName = Lookup(dsn, connectString, "DbmsName");
    label.txnCapable = Lookup(dsn, connectString, "TxnCapable");
    label.bindLog = Lookup(dsn, connectString, "BindLog");
    label.cancelLog = Lookup(dsn, connectString, "CancelLog");
    label.autocommitOffState = Lookup(dsn, connectString, "AutocommitOffState");
    label.rollbackState = Lookup(dsn, connectString, "RollbackState");
    label.failureText = Lookup(dsn, connectString, "FailureText");
    label.procedureNameSuffix = Lookup(dsn, connectString, "ProcedureNameSuffix");
    std::string hidden = Lookup(dsn, connectString, "HideFunctions");
    for (char* p = hidden.data(); *p;) {
        char* end = nullptr;
        long n = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        label.hidden.insert(static_cast<int>(n));
        p = end;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_labels[hdbc] = label;
}

// Hands out a copy, so the caller can use the label after the lock is released while another
// thread changes or erases the original. Returns false, with out untouched, for an unknown
// connection.
bool FindLabel(SQLHDBC hdbc, ConnectionLabel& out)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_labels.find(hdbc);
    if (it == g_labels.end())
        return false;
    out = it->second;
    return true;
}

// Called before the real handle is freed. Afterwards the real driver could give the same handle
// value to a new connection, and a late erase would remove that one's label.
void Forget(SQLHDBC hdbc)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_labels.erase(hdbc);
}

void NoteStatement(SQLHDBC hdbc, SQLHSTMT stmt)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    StatementState state;
    state.hdbc = hdbc;
    auto label = g_labels.find(hdbc);
    if (label != g_labels.end()) {
        state.bindLog = label->second.bindLog;
        state.cancelLog = label->second.cancelLog;
    }
    g_statements[stmt] = state;
}

void ForgetStatement(SQLHSTMT stmt)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_statements.erase(stmt);
}

// Sets (after SQLProcedures) or clears (after any other statement or a
// closed cursor) the suffix of the statement's open result.
void SetResultSuffix(SQLHSTMT stmt, bool procedures)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_statements.find(stmt);
    if (it == g_statements.end())
        return;
    // Cleared first, so a failed SQLProcedures or a connection without a label leaves no suffix
    // behind.
    it->second.suffix.clear();
    if (!procedures)
        return;
    auto label = g_labels.find(it->second.hdbc);
    if (label != g_labels.end())
        it->second.suffix = label->second.procedureNameSuffix;
}

void NoteBinding(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER value,
                 SQLLEN bufferLength, SQLLEN* indicator)
{
    // Column 3 is noted whatever result is open, because an application may bind before or after
    // it calls SQLProcedures. AppendSuffix changes the buffer only when a suffix is set as well.
    if (column != kProcedureNameColumn)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_statements.find(stmt);
    if (it == g_statements.end())
        return;
    // Binding with another C type or a null buffer forgets the earlier buffer, so later fetches do
    // not write to it.
    it->second.procedureName = type == SQL_C_CHAR && value
                                   ? BoundText{static_cast<char*>(value), bufferLength, indicator}
                                   : BoundText{};
}

// After a fetched row: appends the suffix to the bound procedure name when
// it fits in the buffer.
void AppendSuffix(SQLHSTMT stmt)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_statements.find(stmt);
    // An empty suffix means that the open result is not from SQLProcedures, or that the connection
    // names no suffix.
    if (it == g_statements.end() || it->second.suffix.empty())
        return;
    const BoundText& bound = it->second.procedureName;
    // For a NULL value the driver writes only the indicator, so the buffer may still hold the name
    // from an earlier row.
    if (!bound.buffer || (bound.indicator && *bound.indicator == SQL_NULL_DATA))
        return;
    const std::string& suffix = it->second.suffix;
    // Measured in the buffer itself, since the indicator is optional. The bound keeps the search
    // for the terminator inside the buffer.
    const size_t length = strnlen(bound.buffer, static_cast<size_t>(bound.bufferLength));
    // The 1 is for the terminator. "GetOrders" with ";1" needs 9 + 2 + 1 = 12 bytes; in a buffer
    // of 11 the name stays as fetched.
    if (length + suffix.size() + 1 > static_cast<size_t>(bound.bufferLength))
        return;
    std::memcpy(bound.buffer + length, suffix.c_str(), suffix.size() + 1);
    // Keeps the reported length in step with the text, without the terminator: 11 in the same
    // example.
    if (bound.indicator)
        *bound.indicator = static_cast<SQLLEN>(length + suffix.size());
}

// Copies an ODBC text argument, which is either null-terminated, marked by SQL_NTS, or has an
// explicit length and perhaps no terminator. A null pointer gives an empty string.
std::string Text(SQLCHAR* s, SQLSMALLINT length)
{
    if (!s)
        return {};
    const char* c = reinterpret_cast<const char*>(s);
    return length == SQL_NTS ? std::string(c) : std::string(c, static_cast<size_t>(length));
}

// Writes one line for each call. An input parameter 1 bound as SQL_C_LONG to SQL_INTEGER with
// buffer length 0 gives "1 1 4 4 0". The lock is held during the write, so lines from several
// threads do not mix.
void LogBinding(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT ioType, SQLSMALLINT cType,
                SQLSMALLINT sqlType, SQLLEN bufferLength)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_statements.find(stmt);
    if (it == g_statements.end() || it->second.bindLog.empty())
        return;
    // Opened for appending and closed again each time, so a line can be read as soon as the call
    // returns and all statements of the connection share the file. If the file cannot be opened,
    // the line is dropped and the bind goes on.
    if (std::FILE* log = std::fopen(it->second.bindLog.c_str(), "a")) {
        std::fprintf(log, "%u %d %d %d %ld\n", number, ioType, cType, sqlType,
                     static_cast<long>(bufferLength));
        std::fclose(log);
    }
}

// Marks the statement as inside an entry point for the life of the object.
class InCall {
public:
    InCall(SQLHSTMT stmt, const char* name) : m_stmt(stmt) { Set(name); }
    ~InCall() { Set(nullptr); }
    InCall(const InCall&) = delete;
    InCall& operator=(const InCall&) = delete;

private:
    void Set(const char* name)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_statements.find(m_stmt);
        if (it != g_statements.end())
            it->second.inCall = name;
    }
    SQLHSTMT m_stmt;
};

void LogCancel(SQLHSTMT stmt)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_statements.find(stmt);
    if (it == g_statements.end() || it->second.cancelLog.empty())
        return;
    if (std::FILE* log = std::fopen(it->second.cancelLog.c_str(), "a")) {
        if (it->second.inCall)
            std::fprintf(log, "SQLCancel during %s\n", it->second.inCall);
        else
            std::fprintf(log, "SQLCancel outside a call\n");
        std::fclose(log);
    }
}

// A failure the driver makes up: the one diagnostic record of its handle
// until the next call that could fail on that handle.
struct MadeUpFailure {
    std::string state;
    std::string text;
};
std::map<SQLHANDLE, MadeUpFailure> g_madeUp;

SQLRETURN FailWith(SQLHANDLE handle, const std::string& state, const char* what,
                   const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_madeUp[handle] = {state, "[Quorvane test driver] " +
                                   (text.empty() ? std::string(what) + " refused" : text)};
    return SQL_ERROR;
}

void ClearMadeUp(SQLHANDLE handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_madeUp.erase(handle);
}

bool FindMadeUp(SQLHANDLE handle, MadeUpFailure& out)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_madeUp.find(handle);
    if (it == g_madeUp.end())
        return false;
    out = it->second;
    return true;
}

// Copies text into an answer buffer as ODBC does: cut to fit, NUL-ended,
// the full length reported.
template <typename Length>
SQLRETURN CopyOut(const std::string& text, void* buffer, SQLLEN bufferLength, Length* length)
{
    if (length)
        *length = static_cast<Length>(text.size());
    if (!buffer || bufferLength <= 0)
        return SQL_SUCCESS_WITH_INFO;
    const size_t n = std::min(text.size(), static_cast<size_t>(bufferLength - 1));
    std::memcpy(buffer, text.data(), n);
    static_cast<char*>(buffer)[n] = '\0';
    return n < text.size() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// Edits the answer that the real driver has already written. The shape of that answer depends on
// id: a bitmap, an array of 100 flags or a single flag.
void HideFunctions(const ConnectionLabel& label, SQLUSMALLINT id, SQLUSMALLINT* supported)
{
    if (!supported)
        return;
    for (int f : label.hidden) {
        // The bitmap has 16 functions to a word: the high part of the number selects the word and
        // the low four bits the bit. Function 1001 is bit 9 of word 62, as 62 * 16 + 9 = 1001. The
        // range check keeps a number from the settings inside the array.
        if (id == SQL_API_ODBC3_ALL_FUNCTIONS && f >= 0 &&
            f < SQL_API_ODBC3_ALL_FUNCTIONS_SIZE * 16)
            supported[f >> 4] = static_cast<SQLUSMALLINT>(supported[f >> 4] & ~(1u << (f & 0xF)));
        else if (id == SQL_API_ALL_FUNCTIONS && f >= 0 && f < 100)
            supported[f] = SQL_FALSE;
        else if (id == f)
            *supported = SQL_FALSE;
    }
}

// Slow fetches ("FetchDelayMs"): the delay of each connection, and of each
// statement allocated on it, with whether it was cancelled.
struct Delays {
    int fetchMs = 0;
    int catalogMs = 0;
};
struct SlowStatement {
    Delays delays;
    // Once set it stays set while this entry lives, so later fetches on the same statement do not
    // wait either.
    bool cancelled = false;
};
std::mutex g_slowMutex;
std::condition_variable g_slowWake;
std::map<SQLHDBC, Delays> g_fetchDelays;
std::map<SQLHSTMT, SlowStatement> g_slowStatements;

void RememberFetchDelay(SQLHDBC hdbc, const std::string& dsn, const std::string& connectString)
{
    Delays delays;
    delays.fetchMs = std::atoi(Lookup(dsn, connectString, "FetchDelayMs").c_str());
    delays.catalogMs = std::atoi(Lookup(dsn, connectString, "CatalogDelayMs").c_str());
    std::lock_guard<std::mutex> lock(g_slowMutex);
    if (delays.fetchMs > 0 || delays.catalogMs > 0)
        g_fetchDelays[hdbc] = delays;
    else
        g_fetchDelays.erase(hdbc);
}

// Copies the connection's delay to the new statement. Statements without a delay get no entry, and
// DelayFetch returns at once for them.
void NoteSlowStatement(SQLHDBC hdbc, SQLHSTMT stmt)
{
    std::lock_guard<std::mutex> lock(g_slowMutex);
    auto found = g_fetchDelays.find(hdbc);
    if (found != g_fetchDelays.end())
        g_slowStatements[stmt] = SlowStatement{found->second, false};
}

// Takes both handle kinds because SQLFreeHandle passes on whatever it is given; other kinds change
// nothing.
void ForgetSlow(SQLSMALLINT type, SQLHANDLE handle)
{
    std::lock_guard<std::mutex> lock(g_slowMutex);
    if (type == SQL_HANDLE_DBC)
        g_fetchDelays.erase(handle);
    if (type == SQL_HANDLE_STMT)
        g_slowStatements.erase(handle);
}

// Waits the statement's fetch (or catalog) delay, unless it is cancelled.
void Delay(SQLHSTMT stmt, int Delays::*which)
{
    std::unique_lock<std::mutex> lock(g_slowMutex);
    auto found = g_slowStatements.find(stmt);
    if (found == g_slowStatements.end() || found->second.cancelled)
        return;
    g_slowWake.wait_for(lock, std::chrono::milliseconds(found->second.delays.*which), [stmt] {
        auto again = g_slowStatements.find(stmt);
        return again == g_slowStatements.end() || again->second.cancelled;
    });
}

void DelayFetch(SQLHSTMT stmt)
{
    Delay(stmt, &Delays::fetchMs);
}

void DelayCatalog(SQLHSTMT stmt)
{
    Delay(stmt, &Delays::catalogMs);
}

SQLHDBC ConnectionOf(SQLHSTMT stmt)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_statements.find(stmt);
    return it == g_statements.end() ? nullptr : it->second.hdbc;
}

// Ends the statement's waits. The connection's later catalog queries are
// no longer held, so a test can go on using it.
void CancelDelay(SQLHSTMT stmt)
{
    const SQLHDBC hdbc = ConnectionOf(stmt);
    {
        std::lock_guard<std::mutex> lock(g_slowMutex);
        auto found = g_slowStatements.find(stmt);
        if (found != g_slowStatements.end())
            found->second.cancelled = true;
        auto delays = g_fetchDelays.find(hdbc);
        if (delays != g_fetchDelays.end())
            delays->second.catalogMs = 0;
    }
    g_slowWake.notify_all();
}

} // namespace

DRIVER_EXPORT SQLRETURN SQLCancel(SQLHSTMT stmt)
{
    LogCancel(stmt);
    CancelDelay(stmt);
    FORWARD(SQLCancel, stmt);
}

DRIVER_EXPORT SQLRETURN SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output)
{
    static auto fn = Real<decltype(&SQLAllocHandle)>("SQLAllocHandle");
    SQLRETURN rc = fn ? fn(type, input, output) : SQL_ERROR;
    // For a statement the input handle is its connection. Only a successful call has written a
    // usable handle to output.
    if (type == SQL_HANDLE_STMT && SQL_SUCCEEDED(rc) && output) {
        NoteStatement(input, *output);
        NoteSlowStatement(input, *output);
    }
    return rc;
}

DRIVER_EXPORT SQLRETURN SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle)
{
    ClearMadeUp(handle);
    if (type == SQL_HANDLE_DBC)
        Forget(handle);
    if (type == SQL_HANDLE_STMT)
        ForgetStatement(handle);
    ForgetSlow(type, handle);
    FORWARD(SQLFreeHandle, type, handle);
}

DRIVER_EXPORT SQLRETURN SQLSetEnvAttr(SQLHENV env, SQLINTEGER attr, SQLPOINTER value,
                                      SQLINTEGER length)
{
    FORWARD(SQLSetEnvAttr, env, attr, value, length);
}

DRIVER_EXPORT SQLRETURN SQLGetEnvAttr(SQLHENV env, SQLINTEGER attr, SQLPOINTER value,
                                      SQLINTEGER length, SQLINTEGER* outLength)
{
    FORWARD(SQLGetEnvAttr, env, attr, value, length, outLength);
}

DRIVER_EXPORT SQLRETURN SQLDriverConnect(SQLHDBC hdbc, SQLHWND hwnd, SQLCHAR* in,
                                         SQLSMALLINT inLength, SQLCHAR* out, SQLSMALLINT outMax,
                                         SQLSMALLINT* outLength, SQLUSMALLINT completion)
{
    std::string connectString = Text(in, inLength);
    const int loginDelay = std::atoi(ConnectionStringValue(connectString, "LoginDelayMs").c_str());
    if (loginDelay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(loginDelay));
    Remember(hdbc, ConnectionStringValue(connectString, "DSN"), connectString);
    RememberFetchDelay(hdbc, ConnectionStringValue(connectString, "DSN"), connectString);
    static auto fn = Real<decltype(&SQLDriverConnect)>("SQLDriverConnect");
    return fn ? fn(hdbc, hwnd, in, inLength, out, outMax, outLength, completion) : SQL_ERROR;
}

DRIVER_EXPORT SQLRETURN SQLConnect(SQLHDBC hdbc, SQLCHAR* dsn, SQLSMALLINT dsnLength, SQLCHAR* user,
                                   SQLSMALLINT userLength, SQLCHAR* auth, SQLSMALLINT authLength)
{
    // SQLConnect has no connection string, so all keys come from the data source.
    Remember(hdbc, Text(dsn, dsnLength), "");
    RememberFetchDelay(hdbc, Text(dsn, dsnLength), "");
    FORWARD(SQLConnect, hdbc, dsn, dsnLength, user, userLength, auth, authLength);
}

DRIVER_EXPORT SQLRETURN SQLDisconnect(SQLHDBC hdbc)
{
    ClearMadeUp(hdbc);
    FORWARD(SQLDisconnect, hdbc);
}

DRIVER_EXPORT SQLRETURN SQLGetInfo(SQLHDBC hdbc, SQLUSMALLINT infoType, SQLPOINTER value,
                                   SQLSMALLINT bufferLength, SQLSMALLINT* outLength)
{
    ConnectionLabel label;
    if (infoType == SQL_DBMS_NAME && FindLabel(hdbc, label) && !label.dbmsName.empty()) {
        const std::string& name = label.dbmsName;
        // Reports the full length even when the name is cut, as ODBC asks, so the caller can tell
        // how large a buffer it needs.
        if (outLength)
            *outLength = static_cast<SQLSMALLINT>(name.size());
        // A null buffer asks for the length only. The size test also keeps bufferLength - 1 from
        // going negative and turning into a huge size_t.
        if (value && bufferLength > 0) {
            // One byte is kept for the terminator. "Microsoft SQL Server" has 20 characters; a
            // buffer of 11 gets the first 10, the length says 20 and the result is
            // SQL_SUCCESS_WITH_INFO.
            size_t n = std::min(name.size(), static_cast<size_t>(bufferLength - 1));
            std::memcpy(value, name.data(), n);
            static_cast<char*>(value)[n] = '\0';
            if (n < name.size())
                return SQL_SUCCESS_WITH_INFO;
        }
        return SQL_SUCCESS;
    }
    // The test is for a text that is there, not for a number other than zero, so "0" is given as
    // an answer.
    if (infoType == SQL_TXN_CAPABLE && FindLabel(hdbc, label) && !label.txnCapable.empty()) {
        if (value)
            *static_cast<SQLUSMALLINT*>(value) =
                static_cast<SQLUSMALLINT>(std::strtol(label.txnCapable.c_str(), nullptr, 10));
        if (outLength)
            *outLength = sizeof(SQLUSMALLINT);
        return SQL_SUCCESS;
    }
    FORWARD(SQLGetInfo, hdbc, infoType, value, bufferLength, outLength);
}

DRIVER_EXPORT SQLRETURN SQLGetFunctions(SQLHDBC hdbc, SQLUSMALLINT id, SQLUSMALLINT* supported)
{
    static auto fn = Real<decltype(&SQLGetFunctions)>("SQLGetFunctions");
    SQLRETURN rc = fn ? fn(hdbc, id, supported) : SQL_ERROR;
    ConnectionLabel label;
    // Hiding comes after the real call because it clears entries in the answer; a failed call
    // leaves nothing to edit.
    if (SQL_SUCCEEDED(rc) && FindLabel(hdbc, label))
        HideFunctions(label, id, supported);
    return rc;
}

DRIVER_EXPORT SQLRETURN SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record,
                                      SQLCHAR* state, SQLINTEGER* native, SQLCHAR* message,
                                      SQLSMALLINT bufferLength, SQLSMALLINT* textLength)
{
    MadeUpFailure failure;
    if (FindMadeUp(handle, failure)) {
        if (record != 1)
            return SQL_NO_DATA;
        CopyOut(failure.state, state, 6, static_cast<SQLSMALLINT*>(nullptr));
        if (native)
            *native = 0;
        return CopyOut(failure.text, message, bufferLength, textLength);
    }
    FORWARD(SQLGetDiagRec, type, handle, record, state, native, message, bufferLength, textLength);
}

DRIVER_EXPORT SQLRETURN SQLGetDiagField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record,
                                        SQLSMALLINT field, SQLPOINTER info,
                                        SQLSMALLINT bufferLength, SQLSMALLINT* stringLength)
{
    MadeUpFailure failure;
    if (FindMadeUp(handle, failure)) {
        if (field == SQL_DIAG_NUMBER) {
            if (info)
                *static_cast<SQLINTEGER*>(info) = 1;
            return SQL_SUCCESS;
        }
        if (field == SQL_DIAG_RETURNCODE) {
            if (info)
                *static_cast<SQLRETURN*>(info) = SQL_ERROR;
            return SQL_SUCCESS;
        }
        if (record != 1)
            return SQL_NO_DATA;
        switch (field) {
        case SQL_DIAG_SQLSTATE: return CopyOut(failure.state, info, bufferLength, stringLength);
        case SQL_DIAG_MESSAGE_TEXT: return CopyOut(failure.text, info, bufferLength, stringLength);
        case SQL_DIAG_CLASS_ORIGIN:
        case SQL_DIAG_SUBCLASS_ORIGIN: return CopyOut("ODBC 3.0", info, bufferLength, stringLength);
        case SQL_DIAG_CONNECTION_NAME:
        case SQL_DIAG_SERVER_NAME: return CopyOut("", info, bufferLength, stringLength);
        case SQL_DIAG_NATIVE:
            if (info)
                *static_cast<SQLINTEGER*>(info) = 0;
            return SQL_SUCCESS;
        default: return SQL_NO_DATA;
        }
    }
    FORWARD(SQLGetDiagField, type, handle, record, field, info, bufferLength, stringLength);
}

DRIVER_EXPORT SQLRETURN SQLProcedures(SQLHSTMT stmt, SQLCHAR* catalog, SQLSMALLINT catalogLength,
                                      SQLCHAR* schema, SQLSMALLINT schemaLength, SQLCHAR* proc,
                                      SQLSMALLINT procLength)
{
    const InCall inCall(stmt, "SQLProcedures");
    DelayCatalog(stmt);
    static auto fn = Real<decltype(&SQLProcedures)>("SQLProcedures");
    SQLRETURN rc =
        fn ? fn(stmt, catalog, catalogLength, schema, schemaLength, proc, procLength) : SQL_ERROR;
    SetResultSuffix(stmt, SQL_SUCCEEDED(rc));
    return rc;
}

DRIVER_EXPORT SQLRETURN SQLProcedureColumns(SQLHSTMT stmt, SQLCHAR* catalog,
                                            SQLSMALLINT catalogLength, SQLCHAR* schema,
                                            SQLSMALLINT schemaLength, SQLCHAR* proc,
                                            SQLSMALLINT procLength, SQLCHAR* column,
                                            SQLSMALLINT columnLength)
{
    const InCall inCall(stmt, "SQLProcedureColumns");
    DelayCatalog(stmt);
    SetResultSuffix(stmt, false);
    (void)schema;
    (void)schemaLength;
    FORWARD(SQLProcedureColumns, stmt, catalog, catalogLength, nullptr, 0, proc, procLength, column,
            columnLength);
}

DRIVER_EXPORT SQLRETURN SQLBindParameter(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT ioType,
                                         SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN size,
                                         SQLSMALLINT digits, SQLPOINTER value, SQLLEN bufferLength,
                                         SQLLEN* indicator)
{
    // Logged before forwarding, so a bind that the real driver refuses is in the log as well.
    LogBinding(stmt, number, ioType, cType, sqlType, bufferLength);
    FORWARD(SQLBindParameter, stmt, number, ioType, cType, sqlType, size, digits, value,
            bufferLength, indicator);
}

DRIVER_EXPORT SQLRETURN SQLExecDirect(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length)
{
    const InCall inCall(stmt, "SQLExecDirect");
    SetResultSuffix(stmt, false);
    FORWARD(SQLExecDirect, stmt, text, length);
}

DRIVER_EXPORT SQLRETURN SQLPrepare(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length)
{
    SetResultSuffix(stmt, false);
    FORWARD(SQLPrepare, stmt, text, length);
}

DRIVER_EXPORT SQLRETURN SQLNumResultCols(SQLHSTMT stmt, SQLSMALLINT* count)
{
    FORWARD(SQLNumResultCols, stmt, count);
}

DRIVER_EXPORT SQLRETURN SQLDescribeCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLCHAR* name,
                                       SQLSMALLINT bufferLength, SQLSMALLINT* nameLength,
                                       SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* digits,
                                       SQLSMALLINT* nullable)
{
    FORWARD(SQLDescribeCol, stmt, column, name, bufferLength, nameLength, type, size, digits,
            nullable);
}

DRIVER_EXPORT SQLRETURN SQLFetch(SQLHSTMT stmt)
{
    const InCall inCall(stmt, "SQLFetch");
    DelayFetch(stmt);
    static auto fn = Real<decltype(&SQLFetch)>("SQLFetch");
    SQLRETURN rc = fn ? fn(stmt) : SQL_ERROR;
    if (SQL_SUCCEEDED(rc))
        AppendSuffix(stmt);
    return rc;
}

DRIVER_EXPORT SQLRETURN SQLGetData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type,
                                   SQLPOINTER value, SQLLEN bufferLength, SQLLEN* indicator)
{
    // Data read this way gets no suffix; only the bound column is changed.
    FORWARD(SQLGetData, stmt, column, type, value, bufferLength, indicator);
}

DRIVER_EXPORT SQLRETURN SQLBindCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type,
                                   SQLPOINTER value, SQLLEN bufferLength, SQLLEN* indicator)
{
    NoteBinding(stmt, column, type, value, bufferLength, indicator);
    FORWARD(SQLBindCol, stmt, column, type, value, bufferLength, indicator);
}

DRIVER_EXPORT SQLRETURN SQLSetStmtAttr(SQLHSTMT stmt, SQLINTEGER attr, SQLPOINTER value,
                                       SQLINTEGER length)
{
    FORWARD(SQLSetStmtAttr, stmt, attr, value, length);
}

DRIVER_EXPORT SQLRETURN SQLGetStmtAttr(SQLHSTMT stmt, SQLINTEGER attr, SQLPOINTER value,
                                       SQLINTEGER length, SQLINTEGER* outLength)
{
    FORWARD(SQLGetStmtAttr, stmt, attr, value, length, outLength);
}

DRIVER_EXPORT SQLRETURN SQLSetConnectAttr(SQLHDBC hdbc, SQLINTEGER attr, SQLPOINTER value,
                                          SQLINTEGER length)
{
    ClearMadeUp(hdbc);
    ConnectionLabel label;
    if (attr == SQL_ATTR_AUTOCOMMIT && reinterpret_cast<SQLULEN>(value) == SQL_AUTOCOMMIT_OFF &&
        FindLabel(hdbc, label) && !label.autocommitOffState.empty())
        return FailWith(hdbc, label.autocommitOffState, "manual commit mode", label.failureText);
    FORWARD(SQLSetConnectAttr, hdbc, attr, value, length);
}

DRIVER_EXPORT SQLRETURN SQLGetConnectAttr(SQLHDBC hdbc, SQLINTEGER attr, SQLPOINTER value,
                                          SQLINTEGER length, SQLINTEGER* outLength)
{
    FORWARD(SQLGetConnectAttr, hdbc, attr, value, length, outLength);
}

DRIVER_EXPORT SQLRETURN SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option)
{
    // SQL_DROP frees the statement itself, so its state goes with it.
    if (option == SQL_DROP)
        ForgetStatement(stmt);
    // Closing ends the result but keeps the column bindings, so only the suffix is cleared.
    if (option == SQL_CLOSE)
        SetResultSuffix(stmt, false);
    // The application may release its buffers after unbinding; the null binding makes AppendSuffix
    // forget the address.
    if (option == SQL_UNBIND)
        NoteBinding(stmt, kProcedureNameColumn, 0, nullptr, 0, nullptr);
    FORWARD(SQLFreeStmt, stmt, option);
}

DRIVER_EXPORT SQLRETURN SQLCloseCursor(SQLHSTMT stmt)
{
    SetResultSuffix(stmt, false);
    FORWARD(SQLCloseCursor, stmt);
}

DRIVER_EXPORT SQLRETURN SQLMoreResults(SQLHSTMT stmt)
{
    FORWARD(SQLMoreResults, stmt);
}

DRIVER_EXPORT SQLRETURN SQLEndTran(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT completion)
{
    ClearMadeUp(handle);
    ConnectionLabel label;
    if (type == SQL_HANDLE_DBC && completion == SQL_ROLLBACK && FindLabel(handle, label) &&
        !label.rollbackState.empty())
        return FailWith(handle, label.rollbackState, "rollback", label.failureText);
    FORWARD(SQLEndTran, type, handle, completion);
}

DRIVER_EXPORT SQLRETURN SQLRowCount(SQLHSTMT stmt, SQLLEN* count)
{
    FORWARD(SQLRowCount, stmt, count);
}

DRIVER_EXPORT SQLRETURN SQLExtendedFetch(SQLHSTMT stmt, SQLUSMALLINT orientation, SQLLEN offset,
                                         SQLULEN* rowCount, SQLUSMALLINT* rowStatus)
{
    const InCall inCall(stmt, "SQLExtendedFetch");
    DelayFetch(stmt);
    static auto fn = Real<decltype(&SQLExtendedFetch)>("SQLExtendedFetch");
    SQLRETURN rc = fn ? fn(stmt, orientation, offset, rowCount, rowStatus) : SQL_ERROR;
    if (SQL_SUCCEEDED(rc))
        AppendSuffix(stmt); // the first row of the rowset; Quorvane fetches one at a time
    return rc;
}

DRIVER_EXPORT SQLRETURN SQLFetchScroll(SQLHSTMT stmt, SQLSMALLINT orientation, SQLLEN offset)
{
    const InCall inCall(stmt, "SQLFetchScroll");
    DelayFetch(stmt);
    static auto fn = Real<decltype(&SQLFetchScroll)>("SQLFetchScroll");
    SQLRETURN rc = fn ? fn(stmt, orientation, offset) : SQL_ERROR;
    if (SQL_SUCCEEDED(rc))
        AppendSuffix(stmt); // as SQLExtendedFetch
    return rc;
}
