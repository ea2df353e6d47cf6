/*
 * Reads a one-column result, one procedure name per row, from SQL the caller passes to Open.
 */
#include "CSybaseProcSet.h"

CSybaseProcSet::CSybaseProcSet(CDatabase* pDatabase) : CRecordset(pDatabase)
{
    m_nFields = 1;
    m_nDefaultType = snapshot;
}

void CSybaseProcSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "[name]", m_strName, 255, SQL_VARCHAR, 0);
}
