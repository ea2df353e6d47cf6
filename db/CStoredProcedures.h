#pragma once
// The rows of SQLProcedures, bound by position.

#include "CRecordset.h"

#include <cstdint>
#include <string>

inline constexpr const char* kProceduresNotSupportedText = "::SQLProcedures not supported.";

class CStoredProcedures : public CRecordset {
public:
    explicit CStoredProcedures(CDatabase* pDatabase);

    // Null patterns match everything. False when the connection is closed;
    // throws CDBException (CDBException::NotSupported when the driver lacks
    // SQLProcedures).
    bool Open(const char* qualifier, const char* owner, const char* name, int openType);

    std::string GetDefaultConnect() override { return "ODBC;"; }
    std::string GetDefaultSQL() override { return "!"; }
    void DoFieldExchange(CFieldExchange* pFX) override;

    std::string m_strProcedureQualifier;
    std::string m_strProcedureOwner;
    std::string m_strProcedureName;
    std::string m_strRemarks;
    int32_t m_nProcedureType = 0;
};
