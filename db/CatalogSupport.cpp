/*
 * Asks the driver whether it has a catalog function, keeping a failed question (false) apart from
 * a definite no, which throws.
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
