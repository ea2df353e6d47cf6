/* The bare loop the --list benchmark measures quorvane-gen against: the same
 * ODBC calls on the same data source (connect as an ODBC 2 application, the
 * DBMS name, SQLProcedures, the name column bound, SQLFetch to the end, each
 * name cut at its group number and printed), nothing else.
 *
 *   tds_list_loop CONNECTION-STRING
 */
#include <sql.h>
#include <sqlext.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLCHAR dbms[200];
    SQLSMALLINT dbmsLength = 0;
    char name[256];
    SQLLEN indicator = 0;
    if (argc != 2) {
        fprintf(stderr, "usage: tds_list_loop CONNECTION-STRING\n");
        return 2;
    }
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC2, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, NULL, (SQLCHAR*)argv[1], SQL_NTS, NULL, 0, NULL,
                                        SQL_DRIVER_NOPROMPT))) {
        fprintf(stderr, "tds_list_loop: the connection failed\n");
        return 1;
    }
    SQLGetInfo(dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLength);
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    if (!SQL_SUCCEEDED(SQLProcedures(stmt, NULL, 0, NULL, 0, NULL, 0))) {
        fprintf(stderr, "tds_list_loop: SQLProcedures failed\n");
        return 1;
    }
    SQLBindCol(stmt, 3, SQL_C_CHAR, name, sizeof name, &indicator);
    while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        char* semicolon = strrchr(name, ';');
        if (indicator == SQL_NULL_DATA)
            name[0] = '\0';
        else if (semicolon)
            *semicolon = '\0';
        printf("%s\n", name);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
}
