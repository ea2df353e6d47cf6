#include "CatalogSupport.h"

#include <sqlext.h>

bool RequireFunction(const CDatabase& db, unsigned short functionId,
                     const std::string& notSupportedText, IUserInteraction& user)
{
    if (!db.IsOpen())
        return false;
    SQLUSMALLINT supported = SQL_FALSE;
    if (!Check(SQLGetFunctions(db.m_hdbc, functionId, &supported)))
        return false;
    if (supported == SQL_FALSE) {
        user.ShowMessage(notSupportedText, MessageIcon::None);
        return false;
    }
    return true;
}
