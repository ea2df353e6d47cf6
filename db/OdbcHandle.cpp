/*
 * Turns a handle's diagnostic records into a thrown CDBException.
 */
#include "OdbcHandle.h"

void ThrowDBException(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle)
{
    throw CDBException(rc, ReadDiagRecords(handleType, handle));
}
