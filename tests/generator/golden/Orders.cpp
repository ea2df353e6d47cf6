// Orders.cpp : implementation file
//

#include "StdAfx.h"
#include "Orders.h"

#ifdef _DEBUG
#define new DEBUG_NEW
#undef THIS_FILE
static char THIS_FILE[] = __FILE__;
#endif

/////////////////////////////////////////////////////////////////////////////
// COrders

IMPLEMENT_DYNAMIC(COrders, CRecordset)

COrders::COrders(CDatabase* pdb)
	 : CRecordset(pdb)
{
	// Field Init
	m_order_id = 0;
	m_total = 0.0;
	m_nFields = 2;

	// Param Init
	m_RETURN_VALUE = -1;
	m_regionParam = _T("");
	m_nParams = 2;

	m_nDefaultType = snapshot;
}

CString COrders::GetDefaultConnect()
{
	return ODBC_DSN_INFO;
}

CString COrders::GetDefaultSQL()
{
	return _T("{? = CALL Orders_Get (?)}");
}

void COrders::DoFieldExchange(CFieldExchange* pFX)
{
	// RFX field mapping
	pFX->SetFieldType(CFieldExchange::outputColumn);
	RFX_Long(pFX, _T("[order id]"), m_order_id);
	RFX_Double(pFX, _T("[total]"), m_total);

	// RFX output param mapping
	pFX->SetFieldType(CFieldExchange::outputParam);
	RFX_Long(pFX, _T("[@RETURN_VALUE]"), m_RETURN_VALUE);

	// RFX input param mapping
	pFX->SetFieldType(CFieldExchange::inputParam);
	RFX_Text(pFX, _T("[@region]"), m_regionParam, 20);
}

BOOL COrders::ExecDirect()
{
	return Open(CRecordset::forwardOnly, NULL, CRecordset::executeDirect);
}

/////////////////////////////////////////////////////////////////////////////
// COrders diagnostics

#ifdef _DEBUG
void COrders::AssertValid() const
{
	CRecordset::AssertValid();
}

void COrders::Dump(CDumpContext& dc) const
{
	CRecordset::Dump(dc);
}
#endif //_DEBUG