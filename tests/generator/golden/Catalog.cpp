// Catalog.cpp : implementation file
//

#include "StdAfx.h"
#include "Catalog.h"

#ifdef _DEBUG
#define new DEBUG_NEW
#undef THIS_FILE
static char THIS_FILE[] = __FILE__;
#endif

/////////////////////////////////////////////////////////////////////////////
// CCatalog

IMPLEMENT_DYNAMIC(CCatalog, CRecordset)

CCatalog::CCatalog(CDatabase* pdb)
	 : CRecordset(pdb)
{
	// Field Init
	m_dbo_total = _T("");
	m_PriceX = 0.0;
	m_aXb = 0;
	m_small = 0;
	m_tiny = 0;
	m_real = 0.0f;
	m_done = FALSE;
	m_nFields = 11;
}

CString CCatalog::GetDefaultConnect()
{
	return ODBC_DSN_INFO;
}

CString CCatalog::GetDefaultSQL()
{
	return _T("{CALL dbo.Catalog}");
}

void CCatalog::DoFieldExchange(CFieldExchange* pFX)
{
	// RFX field mapping
	pFX->SetFieldType(CFieldExchange::outputColumn);
	RFX_Text(pFX, _T("[dbo.total]"), m_dbo_total, 19);
	RFX_Double(pFX, _T("[Price$]"), m_PriceX);
	RFX_Long(pFX, _T("[a@b]"), m_aXb);
	RFX_Int(pFX, _T("[small]"), m_small);
	RFX_Byte(pFX, _T("[tiny]"), m_tiny);
	RFX_Single(pFX, _T("[real]"), m_real);
	RFX_Bool(pFX, _T("[done]"), m_done);
	RFX_Date(pFX, _T("[born]"), m_born);
	RFX_Date(pFX, _T("[seen]"), m_seen);
	RFX_Binary(pFX, _T("[raw]"), m_raw, 255);
	RFX_LongBinary(pFX, _T("[doc]"), m_doc);
}

BOOL CCatalog::ExecDirect()
{
	return Open(CRecordset::forwardOnly, NULL, CRecordset::executeDirect);
}

/////////////////////////////////////////////////////////////////////////////
// CCatalog diagnostics

#ifdef _DEBUG
void CCatalog::AssertValid() const
{
	CRecordset::AssertValid();
}

void CCatalog::Dump(CDumpContext& dc) const
{
	CRecordset::Dump(dc);
}
#endif //_DEBUG