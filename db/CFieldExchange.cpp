/*
 * Passes a recordset's members to the sink that binds them; the order of the RFX calls alone
 * decides the column, since the names are ignored.
 */
#include "CFieldExchange.h"

void CFieldExchange::AddField(FieldKind kind, void* member, int maxLength)
{
    if (m_nFieldType == outputColumn)
        m_sink.AddField(kind, member, maxLength);
}

void RFX_Text(CFieldExchange* pFX, const char* /*name*/, std::string& value, int maxLength,
              int /*columnType*/, short /*scale*/)
{
    // Leaves room for at least one character and the terminator.
    pFX->AddField(FieldKind::Text, &value, maxLength < 2 ? 2 : maxLength);
}

void RFX_Int(CFieldExchange* pFX, const char* /*name*/, int32_t& value)
{
    pFX->AddField(FieldKind::Int, &value, 0);
}

void RFX_Long(CFieldExchange* pFX, const char* /*name*/, int32_t& value)
{
    pFX->AddField(FieldKind::Long, &value, 0);
}
