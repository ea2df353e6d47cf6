// OrderDetail.cpp : implementation file
//

#include "StdAfx.h"
#include "OrderDetail.h"

#ifdef _DEBUG
#define new DEBUG_NEW
#undef THIS_FILE
static char THIS_FILE[] = __FILE__;
#endif

/////////////////////////////////////////////////////////////////////////////
// COrderDetail

IMPLEMENT_DYNAMIC(COrderDetail, CRecordset)

COrderDetail::COrderDetail(CDatabase* pdb)
	 : CRecordset(pdb)
{
	// Param Init
	m_amountParam = _T("");
	m_rateParam = _T("");
	m_codeParam = _T("");
	m_flagParam = FALSE;
	m_levelParam = 0;
	m_ratioParam = 0.0f;
	m_weightParam = 0.0;
	m_countParam = 0;
	m_Param = 0;
	m_nParams = 14;

	m_nDefaultType = snapshot;
}

CString COrderDetail::GetDefaultConnect()
{
	return ODBC_DSN_INFO;
}

CString COrderDetail::GetDefaultSQL()
{
	return _T("{? = CALL [Order Detail] (?,?,?,?,?,?,?,?,?,?,?,?,?)}");
}

void COrderDetail::DoFieldExchange(CFieldExchange* pFX)
{
	// RFX output param mapping
	pFX->SetFieldType(CFieldExchange::outputParam);
	RFX_Binary(pFX, _T("[@RETURN_VALUE]"), m_RETURN_VALUE, 4);
	RFX_Date(pFX, _T("[@when]"), m_whenParam);
	RFX_Single(pFX, _T("[@ratio]"), m_ratioParam);
	RFX_Int(pFX, _T("[@count]"), m_countParam);
	RFX_Long(pFX, _T("[]"), m_Param);

	// RFX input param mapping
	pFX->SetFieldType(CFieldExchange::inputParam);
	RFX_Text(pFX, _T("[@amount]"), m_amountParam, 19, SQL_NUMERIC, 4);
	RFX_Text(pFX, _T("[@code]"), m_codeParam, 8);
	RFX_Bool(pFX, _T("[@flag]"), m_flagParam);
	RFX_Byte(pFX, _T("[@level]"), m_levelParam);
	RFX_Double(pFX, _T("[@weight]"), m_weightParam);
	RFX_LongBinary(pFX, _T("[@picture]"), m_pictureParam);

	// RFX input_output param mapping
	pFX->SetFieldType(CFieldExchange::inoutParam);
	RFX_Text(pFX, _T("[@rate]"), m_rateParam, 10, SQL_DECIMAL, 2);
	RFX_Date(pFX, _T("[@stamp]"), m_stampParam);
}

void COrderDetail::Move(long lRows, WORD wFetchType)
{
	m_bBOF = m_bEOF = TRUE; // By pass CRecordset
}

BOOL COrderDetail::ExecDirect()
{
	return Open(CRecordset::forwardOnly, NULL, CRecordset::executeDirect);
}

/////////////////////////////////////////////////////////////////////////////
// COrderDetail diagnostics

#ifdef _DEBUG
void COrderDetail::AssertValid() const
{
	CRecordset::AssertValid();
}

void COrderDetail::Dump(CDumpContext& dc) const
{
	CRecordset::Dump(dc);
}
#endif //_DEBUG