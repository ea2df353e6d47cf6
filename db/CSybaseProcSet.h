#pragma once
// The procedures of an Anywhere server, from a query on sysobjects: each
// one's name and its owner's name.

#include "CRecordset.h"

#include <string>

class CSybaseProcSet : public CRecordset {
public:
    explicit CSybaseProcSet(CDatabase* pDatabase);

    std::string GetDefaultConnect() override { return "ODBC;"; }
    std::string GetDefaultSQL() override { return "Passed via open"; }
    void DoFieldExchange(CFieldExchange* pFX) override;

    std::string m_strName;
    std::string m_strOwner;
};
