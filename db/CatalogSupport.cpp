/*
 * Asks the connected driver which ODBC functions it has and how long a procedure name may be; on a
 * closed connection both answers come without an ODBC call.
 */
#include "CatalogSupport.h"

#include <sqlext.h>

bool RequireFunction(const CDatabase& db, unsigned short functionId,
                     const std::string& notSupportedText)
{
    if (!db.IsOpen())
        return false;
    SQLUSMALLINT supported = SQL_FALSE;
    if (!Check(SQLGetFunctions(db.m_hdbc, functionId, &supported)))
        return false;
    if (supported == SQL_FALSE)
        throw CDBException::NotSupported(notSupportedText);
    return true;
}

size_t MaxProcedureNameLength(const CDatabase& db)
{
    SQLUSMALLINT length = 0;
    // A failed call may leave length unspecified, so it is put back to 0 to select the default.
    if (db.IsOpen() &&
        !Check(SQLGetInfo(db.m_hdbc, SQL_MAX_PROCEDURE_NAME_LEN, &length, sizeof length, nullptr)))
        length = 0;
    return length == 0 ? kDefaultMaxProcedureNameLength : length;
}
