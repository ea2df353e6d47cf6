// The bare ODBC loop the project benchmark measures quorvane-gen against:
// connect, then read the parameter rows of the procedures
// bench_proc_0001 ... bench_proc_N, either as one catalog pass (list the
// procedures, then SQLProcedureColumns with "%", keeping the rows of the
// wanted names) or as one SQLProcedureColumns call per procedure.
//   bare_catalog pass|describe N [DSN]

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

SQLHSTMT g_stmt = nullptr;

void Fail(const char* what)
{
    std::fprintf(stderr, "bare_catalog: %s failed\n", what);
    std::exit(1);
}

// Fetches every row of the open result, counting the rows whose third
// column (the procedure name) is wanted, or all when wanted is null. With
// parameters, the columns a procedure column table is made of are bound
// too: the column name, its kind, type, precision, length, scale and
// nullability.
size_t FetchRows(const std::set<std::string>* wanted, bool parameters)
{
    char name[256], column[256];
    SQLINTEGER numbers[6] = {0};
    SQLLEN indicators[8] = {0};
    SQLBindCol(g_stmt, 3, SQL_C_CHAR, name, sizeof name, &indicators[0]);
    if (parameters) {
        SQLBindCol(g_stmt, 4, SQL_C_CHAR, column, sizeof column, &indicators[1]);
        const SQLUSMALLINT numberColumns[6] = {5, 6, 8, 9, 10, 12};
        for (int i = 0; i < 6; ++i)
            SQLBindCol(g_stmt, numberColumns[i], SQL_C_SLONG, &numbers[i], 0, &indicators[2 + i]);
    }
    size_t rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(g_stmt)))
        if (wanted == nullptr || wanted->count(name) != 0)
            ++rows;
    SQLFreeStmt(g_stmt, SQL_CLOSE);
    SQLFreeStmt(g_stmt, SQL_UNBIND);
    return rows;
}

std::string ProcedureName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "bench_proc_%04d", i);
    return name;
}

SQLCHAR* Text(const std::string& text)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        Fail("usage: bare_catalog pass|describe N [DSN]");
    const bool pass = std::strcmp(argv[1], "pass") == 0;
    const int count = std::atoi(argv[2]);
    const std::string dsn = argc > 3 ? argv[3] : "DSN=QuorvaneBench";
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC2), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, Text(dsn), SQL_NTS, nullptr, 0, nullptr,
                                        SQL_DRIVER_NOPROMPT)))
        Fail("connect");
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &g_stmt);
    std::set<std::string> wanted;
    for (int i = 1; i <= count; ++i)
        wanted.insert(ProcedureName(i));
    size_t rows = 0;
    if (pass) {
        if (!SQL_SUCCEEDED(SQLProcedures(g_stmt, nullptr, 0, nullptr, 0, nullptr, 0)))
            Fail("SQLProcedures");
        if (FetchRows(nullptr, false) == 0)
            Fail("the listing");
        if (!SQL_SUCCEEDED(SQLProcedureColumns(g_stmt, nullptr, 0, nullptr, 0, Text("%"), SQL_NTS,
                                               nullptr, 0)))
            Fail("SQLProcedureColumns");
        rows = FetchRows(&wanted, true);
    } else {
        for (const std::string& name : wanted) {
            const std::string pattern = "bench\\_proc\\_" + name.substr(11);
            if (!SQL_SUCCEEDED(SQLProcedureColumns(g_stmt, nullptr, 0, nullptr, 0, Text(pattern),
                                                   SQL_NTS, nullptr, 0)))
                Fail("SQLProcedureColumns");
            rows += FetchRows(nullptr, true);
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, g_stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    if (rows != static_cast<size_t>(count))
        Fail("reading one parameter row per procedure");
    return 0;
}
