#if !defined(QRVN_ORDERDETAIL_H__0F1E2D3C_4B5A_4978_8695_A4B3C2D1E0F0__INCLUDED_)
#define QRVN_ORDERDETAIL_H__0F1E2D3C_4B5A_4978_8695_A4B3C2D1E0F0__INCLUDED_

#if _MSC_VER >= 1000
#pragma once
#endif // _MSC_VER >= 1000

// OrderDetail.h : interface file
//

/////////////////////////////////////////////////////////////////////////////
// COrderDetail

class COrderDetail : public CRecordset
{
public:
	COrderDetail(CDatabase* pDatabase = NULL);
	DECLARE_DYNAMIC(COrderDetail)

// Param data
	CByteArray m_RETURN_VALUE;
	CString m_amountParam;
	CString m_rateParam;
	CString m_codeParam;
	TIMESTAMP_STRUCT m_whenParam;
	CTime m_stampParam;
	BOOL m_flagParam;
	BYTE m_levelParam;
	float m_ratioParam;
	double m_weightParam;
	int m_countParam;
	CLongBinary m_pictureParam;
	CMoney m_moneyParam;
	long m_Param;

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

#endif // !defined(QRVN_ORDERDETAIL_H__0F1E2D3C_4B5A_4978_8695_A4B3C2D1E0F0__INCLUDED_)