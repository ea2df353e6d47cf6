#if !defined(QRVN_CATALOG_H__C0FFEE00_1234_4ABC_8DEF_0123456789AB__INCLUDED_)
#define QRVN_CATALOG_H__C0FFEE00_1234_4ABC_8DEF_0123456789AB__INCLUDED_

#if _MSC_VER >= 1000
#pragma once
#endif // _MSC_VER >= 1000

// Catalog.h : interface file
//

/////////////////////////////////////////////////////////////////////////////
// CCatalog

class CCatalog : public CRecordset
{
public:
	CCatalog(CDatabase* pDatabase = NULL);
	DECLARE_DYNAMIC(CCatalog)

// Field data
	CString m_dbo_total;
	double m_PriceX;
	long m_aXb;
	int m_small;
	BYTE m_tiny;
	float m_real;
	BOOL m_done;
	CTime m_born;
	TIMESTAMP_STRUCT m_seen;
	CByteArray m_raw;
	CLongBinary m_doc;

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

#endif // !defined(QRVN_CATALOG_H__C0FFEE00_1234_4ABC_8DEF_0123456789AB__INCLUDED_)