/*
 * Binds two text columns by position, so the query given to Open must select the name before the
 * owner.
 */
#include "CSybaseProcSet.h"

CSybaseProcSet::CSybaseProcSet(CDatabase* pDatabase) : CRecordset(pDatabase)
{
    m_nFields = 2;
    m_nDefaultType = snapshot;
}

void CSybaseProcSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "[name]", m_strName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "user_name(uid)", m_strOwner, 255, SQL_VARCHAR, 0);
}
