#ifndef	_NOOP_H_
#define	_NOOP_H_

#if _MSC_VER >= 1000
#pragma once
#endif // _MSC_VER >= 1000

// Noop.h : interface file
//

/////////////////////////////////////////////////////////////////////////////
// CNoop

class CNoop : public CRecordset
{
public:
	CNoop(CDatabase* pDatabase = NULL);
	DECLARE_DYNAMIC(CNoop)

	BOOL ExecDirect(); // For one time execution

// Overrides
	virtual CString GetDefaultConnect(); // Default connection string
	virtual CString GetDefaultSQL(); // Default SQL for Recordset
	virtual void DoFieldExchange(CFieldExchange* pFX); // RFX support
	virtual void Move(long lRows, WORD wFetchType = SQL_FETCH_RELATIVE);

// Implementation
#ifdef _DEBUG
	virtual void AssertValid() const;
	virtual void Dump(CDumpContext& dc) const;
#endif
};

#endif // _NOOP_H_