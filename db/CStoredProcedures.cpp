/*
 * Runs the ODBC procedure catalog query and reads its rows into member variables. Open first makes
 * sure the driver offers SQLProcedures, then gives OpenCatalog the call to make on the statement;
 * DoFieldExchange ties the members to the columns.
 */
#include "CStoredProcedures.h"

#include "CatalogSupport.h"

#include <sqlext.h>

CStoredProcedures::CStoredProcedures(CDatabase* pDatabase) : CRecordset(pDatabase)
{
    // Must equal the number of RFX calls in DoFieldExchange, so change both together.
    m_nFields = 5;
}

void CStoredProcedures::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "PROCEDURE_QUALIFIER", m_strProcedureQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PROCEDURE_OWNER", m_strProcedureOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PROCEDURE_NAME", m_strProcedureName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "REMARKS", m_strRemarks, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "PROCEDURE_TYPE", m_nProcedureType);
}

bool CStoredProcedures::Open(const char* qualifier, const char* owner, const char* name,
                             int openType)
{
    // A null database or closed connection ends in false, while a driver without the function
    // makes RequireFunction throw.
    if (!m_pDatabase ||
        !RequireFunction(*m_pDatabase, SQL_API_SQLPROCEDURES, kProceduresNotSupportedText))
        return false;
    return OpenCatalog(openType, [&](SQLHSTMT h) {
        return SQLProcedures(h, CatalogArgument(qualifier), SQL_NTS, CatalogArgument(owner),
                             SQL_NTS, CatalogArgument(name), SQL_NTS);
    });
}
