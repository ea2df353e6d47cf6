#if !defined(QRVN_ORDERS_H__1A2B3C4D_5E6F_7A8B_9C0D_1E2F3A4B5C6D__INCLUDED_)
#define QRVN_ORDERS_H__1A2B3C4D_5E6F_7A8B_9C0D_1E2F3A4B5C6D__INCLUDED_

#if _MSC_VER >= 1000
#pragma once
#endif // _MSC_VER >= 1000

// Orders.h : interface file
//

/////////////////////////////////////////////////////////////////////////////
// COrders

class COrders : public CRecordset
{
public:
	COrders(CDatabase* pDatabase = NULL);
	DECLARE_DYNAMIC(COrders)

// Field data
	long m_order_id;
	double m_total;

// Param data
	long m_RETURN_VALUE;
	CString m_regionParam;

	BOOL ExecDirect(); // For one time execution

// Overrides
	virtual CString GetDefaultConnect(); // Default connection string
	virtual CString GetDefaultSQL(); // Default SQL for Recordset
	virtual void DoFieldExchange(CFieldExchange* pFX); // RFX support

// Implementation
#ifdef _DEBUG
	virtual void AssertValid() const;
	virtual void Dump(CDumpContext& dc) const;
#endif
};

#endif // !defined(QRVN_ORDERS_H__1A2B3C4D_5E6F_7A8B_9C0D_1E2F3A4B5C6D__INCLUDED_)