#pragma once
// The rows of SQLProcedureColumns, bound by position under their ODBC 2
// names; also the statement holder of a trial execution.

#include "CRecordset.h"
#include "ProcedureColumnTable.h"
#include "TrialValueConversion.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kProcedureColumnsNotSupportedText =
    "::SQLProcedureColumns not supported.";

// One column of a result set as the driver describes it.
struct ResultColumnInfo {
    std::string Name; // at most 199 characters
    int16_t SqlType = 0;
    uint32_t Precision = 0;
    int16_t Nullable = 0;
};

class CStoredProcedureColumns : public CRecordset {
public:
    explicit CStoredProcedureColumns(CDatabase* pDatabase);
    ~CStoredProcedureColumns() override;

    static const char* RuntimeClassName() { return "CStoredProcedureColumns"; }

    // The four catalog search arguments (null for none); openType -1 is the
    // default type. False when the availability query fails or the
    // connection is closed; throws CDBException (CDBException::NotSupported
    // when the driver lacks SQLProcedureColumns).
    bool Open(const char* qualifier, const char* owner, const char* procedureName,
              const char* columnName, int openType);

    std::string GetDefaultConnect() override { return "ODBC;"; }
    std::string GetDefaultSQL() override { return "!"; }
    void DoFieldExchange(CFieldExchange* pFX) override;

    // The trial execution. Each throws CDBException (and closes the
    // recordset) when the ODBC call fails. A parameter with a given value
    // is bound with the value's C type and its own length; without one it
    // gets the placeholder of its type.
    bool BindProcedureParameter(int parameterNumber, CParamBindInfo& info,
                                const BoundTrialValue* value = nullptr);
    bool ExecuteStatement(const std::string& statementText);
    // waitsForServer: the count is the first call of a prepared statement
    // that asks the server (a driver may prepare only then).
    int16_t GetResultColumnCount(bool waitsForServer = false);
    bool DescribeResultColumn(int columnNumber, ResultColumnInfo& info);

    // Describing without running: the return value's marker is bound as an
    // output integer, and the statement is prepared, never executed.
    bool BindReturnValueMarker(int parameterNumber);
    bool PrepareStatement(const std::string& statementText);
    // Moves to the next result of the executed statement; false when there
    // is none.
    bool MoreResults();

    std::string m_strProcedureQualifier;
    std::string m_strProcedureOwner;
    std::string m_strProcedureName;
    std::string m_strColumnName;
    int32_t m_nColumnType = 0;
    int32_t m_nDataType = 0;
    std::string m_strTypeName;
    int32_t m_nPrecision = 0;
    int32_t m_nLength = 0;
    int32_t m_nScale = 0;
    int32_t m_nRadix = 0;
    int32_t m_nNullable = 0;
    std::string m_strRemarks;

    // Shared by every bound parameter: each input is presented with length 0.
    SQLLEN ParamLengthIndicator = 0;
    // The value presented for date and time parameters.
    TIMESTAMP_STRUCT ParamTimestamp{};

private:
    // The value of one bound parameter. Its address never changes while the
    // statement lives. The fixed part has room to spare: a driver was seen
    // writing 40 bytes into an output timestamp.
    struct ParamValue {
        alignas(16) unsigned char fixed[64] = {0};
        std::vector<char> text;
        SQLLEN indicator = 0; // a given value's length
    };

    // Runs one call on the statement: retried while still executing,
    // checked, and the recordset closed when it throws. waitsForServer as
    // for CallOnStatement.
    SQLRETURN Run(const std::function<SQLRETURN(SQLHSTMT)>& call, bool waitsForServer = false);
    bool BindGivenValue(int parameterNumber, const CParamBindInfo& info,
                        const BoundTrialValue& given);

    std::vector<std::unique_ptr<ParamValue>> m_paramValues;
};
