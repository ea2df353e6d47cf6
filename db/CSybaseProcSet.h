#pragma once
// The procedure names of an Anywhere server, from a query on sysobjects.

#include "CRecordset.h"

#include <string>

class CSybaseProcSet : public CRecordset {
public:
    explicit CSybaseProcSet(CDatabase* pDatabase);

    std::string GetDefaultConnect() override { return "ODBC;"; }
    std::string GetDefaultSQL() override { return "Passed via open"; }
    void DoFieldExchange(CFieldExchange* pFX) override;

    std::string m_strName;
};
