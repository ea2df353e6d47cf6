// A stand-in for the precompiled header of the project a generated class is
// added to: just enough declarations of the recordset framework for a
// generated pair to pass a syntax and type check. Nothing here is meant to
// run; the names and their shapes are the ones the generated files use.
#pragma once

#include <cstddef>

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef const char* LPCTSTR;

#define TRUE 1
#define FALSE 0
#define _T(text) text
#define DEBUG_NEW new

// The generated GetDefaultConnect returns what the project defines here.
#define ODBC_DSN_INFO _T("ODBC;")

#define SQL_FETCH_RELATIVE 6
#define SQL_VARCHAR 12
#define SQL_NUMERIC 2
#define SQL_DECIMAL 3

struct TIMESTAMP_STRUCT {
    short year;
    unsigned short month, day, hour, minute, second;
    unsigned int fraction;
};

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text) {}

private:
    const char* m_text = nullptr;
};

class CTime {};
class CByteArray {};
class CLongBinary {};
class CDumpContext {};
class CDatabase {};

class CFieldExchange {
public:
    enum FieldType {
        noFieldType,
        outputColumn,
        param,
        inputParam = param,
        outputParam,
        inoutParam
    };
    void SetFieldType(unsigned int fieldType);
};

void RFX_Bool(CFieldExchange* pFX, LPCTSTR name, BOOL& value);
void RFX_Byte(CFieldExchange* pFX, LPCTSTR name, BYTE& value);
void RFX_Int(CFieldExchange* pFX, LPCTSTR name, int& value);
void RFX_Long(CFieldExchange* pFX, LPCTSTR name, long& value);
void RFX_Single(CFieldExchange* pFX, LPCTSTR name, float& value);
void RFX_Double(CFieldExchange* pFX, LPCTSTR name, double& value);
void RFX_Date(CFieldExchange* pFX, LPCTSTR name, CTime& value);
void RFX_Date(CFieldExchange* pFX, LPCTSTR name, TIMESTAMP_STRUCT& value);
void RFX_Text(CFieldExchange* pFX, LPCTSTR name, CString& value, int maxLength = 255,
              int columnType = SQL_VARCHAR, short scale = 0);
void RFX_Binary(CFieldExchange* pFX, LPCTSTR name, CByteArray& value, int maxLength = 255);
void RFX_LongBinary(CFieldExchange* pFX, LPCTSTR name, CLongBinary& value);

class CRecordset {
public:
    enum OpenType { dynaset, snapshot, forwardOnly, dynamic };
    enum OpenOptions { none = 0x0, readOnly = 0x4, executeDirect = 0x2000 };

    explicit CRecordset(CDatabase* pDatabase = NULL);
    virtual ~CRecordset();

    virtual BOOL Open(unsigned int openType = snapshot, LPCTSTR sql = NULL, DWORD options = none);
    virtual void Move(long rows, WORD fetchType = SQL_FETCH_RELATIVE);
    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* pFX);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

protected:
    unsigned int m_nFields = 0;
    unsigned int m_nParams = 0;
    int m_nDefaultType = snapshot;
    BOOL m_bBOF = FALSE;
    BOOL m_bEOF = FALSE;
};

// Every class declares and implements its run-time class information; the
// pair must name the same class.
#define DECLARE_DYNAMIC(className)                                                                 \
public:                                                                                            \
    static const char* RuntimeClassNameOf##className();
#define IMPLEMENT_DYNAMIC(className, baseClassName)                                                \
    const char* className::RuntimeClassNameOf##className()                                         \
    {                                                                                              \
        return #className;                                                                         \
    }
