// Noop.cpp : implementation file
//

#include "StdAfx.h"
#include "Noop.h"

#ifdef _DEBUG
#define new DEBUG_NEW
#undef THIS_FILE
static char THIS_FILE[] = __FILE__;
#endif

/////////////////////////////////////////////////////////////////////////////
// CNoop

IMPLEMENT_DYNAMIC(CNoop, CRecordset)

CNoop::CNoop(CDatabase* pdb)
	 : CRecordset(pdb)
{
}

CString CNoop::GetDefaultConnect()
{
	return ODBC_DSN_INFO;
}

CString CNoop::GetDefaultSQL()
{
	return _T("{CALL Noop}");
}

void CNoop::DoFieldExchange(CFieldExchange* pFX)
{
}

void CNoop::Move(long lRows, WORD wFetchType)
{
	m_bBOF = m_bEOF = TRUE; // By pass CRecordset
}

BOOL CNoop::ExecDirect()
{
	return Open(CRecordset::forwardOnly, NULL, CRecordset::executeDirect);
}

/////////////////////////////////////////////////////////////////////////////
// CNoop diagnostics

#ifdef _DEBUG
void CNoop::AssertValid() const
{
	CRecordset::AssertValid();
}

void CNoop::Dump(CDumpContext& dc) const
{
	CRecordset::Dump(dc);
}
#endif //_DEBUG