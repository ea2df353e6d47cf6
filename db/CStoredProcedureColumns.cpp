/*
 * Lists the parameters of stored procedures from the ODBC catalog and also drives the statement of
 * a trial execution. Open takes the catalog path through OpenCatalog, while every trial step goes
 * through Run, which obtains the statement, makes the call and closes the recordset on failure. A
 * bind hands the driver addresses that it reads only at execution, so the values are kept in
 * m_paramValues for the life of the object. Parameters are bound first, then the text is executed
 * or prepared, and then the result columns are counted and described.
 */
#include "CStoredProcedureColumns.h"

#include "CatalogSupport.h"

#include <algorithm>
#include <cstring>

CStoredProcedureColumns::CStoredProcedureColumns(CDatabase* pDatabase) : CRecordset(pDatabase)
{
    // Must equal the number of RFX calls in DoFieldExchange.
    m_nFields = 13;
}

// The base destructor would run only after m_paramValues is destroyed, too late to release the
// statement first.
CStoredProcedureColumns::~CStoredProcedureColumns()
{
    // The statement goes before the parameter values it points at.
    Close();
}

void CStoredProcedureColumns::DoFieldExchange(CFieldExchange* pFX)
{
    // Fields are matched by position, so the order of these calls is the column order of the
    // catalog result; the names do not select anything.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "PROCEDURE_QUALIFIER", m_strProcedureQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PROCEDURE_OWNER", m_strProcedureOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PROCEDURE_NAME", m_strProcedureName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "COLUMN_NAME", m_strColumnName, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "COLUMN_TYPE", m_nColumnType);
    RFX_Int(pFX, "DATA_TYPE", m_nDataType);
    RFX_Text(pFX, "TYPE_NAME", m_strTypeName, 255, SQL_VARCHAR, 0);
    RFX_Long(pFX, "PRECISION", m_nPrecision);
    RFX_Long(pFX, "LENGTH", m_nLength);
    RFX_Int(pFX, "SCALE", m_nScale);
    RFX_Int(pFX, "RADIX", m_nRadix);
    RFX_Int(pFX, "NULLABLE", m_nNullable);
    RFX_Text(pFX, "REMARKS", m_strRemarks, 255, SQL_VARCHAR, 0);
}

namespace {

// The C type a parameter of this SQL type is bound with.
SQLSMALLINT ParameterCType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_NUMERIC:
    case SQL_DECIMAL: return SQL_C_UTINYINT;
    case SQL_REAL: return SQL_C_STINYINT;
    default: return CRecordset::GetDefaultFieldType(sqlType);
    }
}

// A character parameter's buffer: the catalog length plus a terminator.
// The driver is told the buffer holds 4 bytes and the indicator says 0, so
// more is never read or written; the size is kept within sane bounds even
// when the catalog reports no length.
size_t TextBufferSize(int32_t length)
{
    constexpr SQLLEN kMinimum = 64;
    constexpr SQLLEN kMaximum = 1 << 16;
    // A negative length becomes 0 before the cast, because as an unsigned precision it would turn
    // into a huge number. The clamp then holds the result between 64 and 65536 bytes.
    SQLLEN size = CRecordset::GetTextLen(SQL_VARCHAR, static_cast<SQLULEN>(std::max(length, 0)));
    return static_cast<size_t>(std::clamp(size, kMinimum, kMaximum));
}

} // namespace

bool CStoredProcedureColumns::Open(const char* qualifier, const char* owner,
                                   const char* procedureName, const char* columnName, int openType)
{
    // The null test must come first, since the availability check dereferences the connection.
    if (!m_pDatabase || !RequireFunction(*m_pDatabase, SQL_API_SQLPROCEDURECOLUMNS,
                                         kProcedureColumnsNotSupportedText))
        return false;
    return OpenCatalog(openType, [&](SQLHSTMT h) {
        return SQLProcedureColumns(h, CatalogArgument(qualifier), SQL_NTS, CatalogArgument(owner),
                                   SQL_NTS, CatalogArgument(procedureName), SQL_NTS,
                                   CatalogArgument(columnName), SQL_NTS);
    });
}

SQLRETURN CStoredProcedureColumns::Run(const std::function<SQLRETURN(SQLHSTMT)>& call,
                                       bool waitsForServer)
{
    // A closed connection is turned into an exception, so the trial methods have no quiet failure.
    // After any throw the statement is gone along with its bindings, and a new attempt has to bind
    // every parameter again.
    try {
        if (!AllocHstmt())
            throw CDBException(SQL_INVALID_HANDLE,
                               {{"08003", 0, "Not connected to a data source."}});
        return CallOnStatement(call, waitsForServer);
    } catch (...) {
        Close();
        throw;
    }
}

bool CStoredProcedureColumns::BindProcedureParameter(int parameterNumber, CParamBindInfo& info,
                                                     const BoundTrialValue* given)
{
    // Set back on each bind because a driver may store an output length here during an execution,
    // and placeholders rely on 0.
    ParamLengthIndicator = 0;
    // Rewrites the caller's info too. This has to precede the branch below, as BindGivenValue
    // passes info.DataType on unchanged.
    info.DataType = BoundSqlType(info.DataType);
    auto sqlType = static_cast<SQLSMALLINT>(info.DataType);
    if (given)
        return BindGivenValue(parameterNumber, info, *given);
    SQLSMALLINT cType = ParameterCType(sqlType);

    auto value = std::make_unique<ParamValue>();
    SQLPOINTER pointer = value->fixed;
    switch (sqlType) {
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
        // A date is presented as 1900-12-31 00:00:00; times and timestamps keep 23:59:59.
        ParamTimestamp = TIMESTAMP_STRUCT{1900, 12, 31, 23, 59, 59, 0};
        if (sqlType == SQL_DATE)
            ParamTimestamp.hour = ParamTimestamp.minute = ParamTimestamp.second = 0;
        std::memcpy(value->fixed, &ParamTimestamp, sizeof ParamTimestamp);
        break;
    case SQL_CHAR:
    case SQL_VARCHAR:
        // With the indicator at 0, the driver takes this as an empty string, not as null.
        value->text.assign(TextBufferSize(info.Length), '\0');
        pointer = value->text.data();
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        double number = parameterNumber;
        std::memcpy(value->fixed, &number, sizeof number);
        break;
    }
    default: {
        // The parameter's own number is its value. Parameter 3 is stored as bytes 03 00 00 00 on a
        // little-endian machine, so the one-byte C type chosen for a decimal or real still reads
        // 3.
        auto number = static_cast<int32_t>(parameterNumber);
        std::memcpy(value->fixed, &number, sizeof number);
        break;
    }
    }
    // Only the owning pointer moves, so the address taken above stays valid even when the vector
    // grows.
    m_paramValues.push_back(std::move(value));

    Run([&](SQLHSTMT h) {
        // info.ColumnType is passed as the parameter's direction, so it must hold an ODBC code
        // such as SQL_PARAM_INPUT or SQL_PARAM_OUTPUT.
        return SQLBindParameter(h, static_cast<SQLUSMALLINT>(parameterNumber),
                                static_cast<SQLSMALLINT>(info.ColumnType), cType, sqlType,
                                static_cast<SQLULEN>(info.Precision),
                                static_cast<SQLSMALLINT>(info.Scale), pointer, 4,
                                &ParamLengthIndicator);
    });
    return true;
}

bool CStoredProcedureColumns::BindGivenValue(int parameterNumber, const CParamBindInfo& info,
                                             const BoundTrialValue& given)
{
    auto value = std::make_unique<ParamValue>();
    // Each given value has its own indicator because lengths differ; the shared one would impose a
    // single length on all.
    value->indicator = given.length;
    SQLPOINTER pointer = value->fixed;
    // ODBC ignores the buffer length for fixed-size C types, so 4 matters only until the character
    // branch replaces it.
    SQLLEN bufferLength = 4;
    // For a catalog length of 10, 100 given bytes get a buffer of 101, while 5 bytes get the
    // minimum of 64.
    if (given.cType == SQL_C_CHAR || given.cType == SQL_C_BINARY) {
        // Room for the terminator, and for what an input/output parameter
        // may bring back.
        value->text.assign(std::max(given.bytes.size() + 1, TextBufferSize(info.Length)), '\0');
        std::copy(given.bytes.begin(), given.bytes.end(), value->text.begin());
        pointer = value->text.data();
        bufferLength = static_cast<SQLLEN>(value->text.size());
    } else {
        // Copies at most the 64 bytes of the fixed part; whatever is not covered stays zero.
        std::memcpy(value->fixed, given.bytes.data(),
                    std::min(given.bytes.size(), sizeof value->fixed));
    }
    SQLLEN* indicator = &value->indicator;
    m_paramValues.push_back(std::move(value));
    Run([&](SQLHSTMT h) {
        return SQLBindParameter(
            h, static_cast<SQLUSMALLINT>(parameterNumber),
            static_cast<SQLSMALLINT>(info.ColumnType), given.cType,
            static_cast<SQLSMALLINT>(info.DataType), static_cast<SQLULEN>(info.Precision),
            static_cast<SQLSMALLINT>(info.Scale), pointer, bufferLength, indicator);
    });
    return true;
}

bool CStoredProcedureColumns::BindReturnValueMarker(int parameterNumber)
{
    auto value = std::make_unique<ParamValue>();
    SQLPOINTER pointer = value->fixed;
    // A separate indicator keeps the length written for the return value out of the one the
    // placeholders share.
    SQLLEN* indicator = &value->indicator;
    m_paramValues.push_back(std::move(value));
    Run([&](SQLHSTMT h) {
        return SQLBindParameter(h, static_cast<SQLUSMALLINT>(parameterNumber), SQL_PARAM_OUTPUT,
                                SQL_C_SLONG, SQL_INTEGER, 10, 0, pointer, 4, indicator);
    });
    return true;
}

bool CStoredProcedureColumns::PrepareStatement(const std::string& statementText)
{
    // ODBC takes a non-const pointer, hence the local copy, which outlives the call inside Run.
    std::string text = statementText;
    Run([&](SQLHSTMT h) { return SQLPrepare(h, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS); },
        true);
    return true;
}

bool CStoredProcedureColumns::MoreResults()
{
    // Only SQL_NO_DATA gives false; a failed call throws from Run instead.
    return Run([&](SQLHSTMT h) { return SQLMoreResults(h); }, true) != SQL_NO_DATA;
}

// The driver reads the bound buffers during this call, so every bind must come before it.
bool CStoredProcedureColumns::ExecuteStatement(const std::string& statementText)
{
    std::string text = statementText;
    Run(
        [&](SQLHSTMT h) {
            return SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
        },
        true);
    return true;
}

int16_t CStoredProcedureColumns::GetResultColumnCount(bool waitsForServer)
{
    // A count of 0 means the statement produces no result set; otherwise columns are described
    // from 1 up to the count.
    SQLSMALLINT count = -1;
    Run([&](SQLHSTMT h) { return SQLNumResultCols(h, &count); }, waitsForServer);
    return count;
}

bool CStoredProcedureColumns::DescribeResultColumn(int columnNumber, ResultColumnInfo& info)
{
    SQLCHAR name[200] = {0};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    Run([&](SQLHSTMT h) {
        return SQLDescribeCol(h, static_cast<SQLUSMALLINT>(columnNumber), name, sizeof name,
                              &nameLength, &type, &size, &digits, &nullable);
    });
    // A name of 250 characters is cut to its first 199, and this guarantees the terminator. info
    // is filled only after the call succeeds, so a throw leaves it untouched.
    name[sizeof name - 1] = '\0';
    info.Name = reinterpret_cast<const char*>(name);
    info.SqlType = type;
    info.Precision = static_cast<uint32_t>(size);
    info.Nullable = nullable;
    return true;
}
