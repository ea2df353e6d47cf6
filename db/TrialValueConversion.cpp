/*
 * Turns the text given for a procedure parameter into the bytes, C type and length it is bound
 * with, or refuses it with a description of the accepted form. ConvertTrialValue picks a strict
 * parser by SQL type, and each parser must consume the whole text. CheckTrialValues first matches
 * each given name to an input or input/output parameter, then runs that same conversion and
 * discards the result, so a check and a later conversion agree. The date and time helpers share a
 * cursor that moves forward as pieces match.
 */
#include "TrialValueConversion.h"

#include "CRecordset.h"
#include "TextUtil.h"

#include <sqlext.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Copies the number's raw bytes, so the buffer has exactly the layout of T; the caller must pick
// the T that fits the C type being bound.
template <typename T> void Store(BoundTrialValue& value, const T& number)
{
    value.bytes.resize(sizeof number);
    std::memcpy(value.bytes.data(), &number, sizeof number);
    value.length = static_cast<SQLLEN>(sizeof number);
}

// from_chars takes no leading plus sign, so it is skipped first. Requiring end == last refuses
// trailing characters: "12a" fails although 12 was read. Numbers too large for long long fail
// through error, and narrower ranges through low and high.
bool ParseWhole(const std::string& text, long long low, long long high, long long& number)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last && first != last && number >= low && number <= high;
}

bool ParseReal(const std::string& text, double& number)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which isfinite refuses.
    return error == std::errc() && end == last && first != last && std::isfinite(number);
}

// Digits with an optional sign and one decimal point, as a decimal column takes them.
bool IsDecimalText(const std::string& text)
{
    // Checks the form alone, without computing a value. "-12.50", ".5" and "5." pass; "", "-", "."
    // and "1e5" do not, as at least one digit is required and exponents are not accepted.
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

bool ParseBinary(const std::string& text, BoundTrialValue& value)
{
    // The 0x prefix is optional. "0x1F2E" starts at 2 and yields the two bytes 1F and 2E; an odd
    // number of digits is refused, while an empty text or a bare "0x" converts to zero bytes.
    size_t start = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0 ? 2 : 0;
    if ((text.size() - start) % 2 != 0)
        return false;
    value.bytes.clear();
    for (size_t i = start; i < text.size(); i += 2) {
        const int high = text::HexDigitValue(text[i]);
        const int low = text::HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        value.bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    value.length = static_cast<SQLLEN>(value.bytes.size());
    return true;
}

// A fixed number of digits at text[at]; false when they are not there.
bool Digits(const std::string& text, size_t& at, size_t count, int& number)
{
    if (at + count > text.size())
        return false;
    number = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    // The cursor moves only once all digits were read, so a failed call leaves it where it was.
    at += count;
    return true;
}

// Steps over c when it is next and otherwise leaves the cursor alone, which lets callers use it
// both for required separators and to test for optional parts.
bool Literal(const std::string& text, size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

bool IsLeapYear(int year)
{
    // By this rule 2024 and 2000 are leap years and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must already be 1 to 12, since it indexes the table.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// YYYY-MM-DD at text[at].
bool ParseDate(const std::string& text, size_t& at, TIMESTAMP_STRUCT& stamp)
{
    int year = 0, month = 0, day = 0;
    if (!Digits(text, at, 4, year) || !Literal(text, at, '-') || !Digits(text, at, 2, month) ||
        !Literal(text, at, '-') || !Digits(text, at, 2, day))
        return false;
    // The month range is tested before DaysInMonth is called; the short-circuit keeps a month such
    // as 13 from indexing past its table.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    stamp.year = static_cast<SQLSMALLINT>(year);
    stamp.month = static_cast<SQLUSMALLINT>(month);
    stamp.day = static_cast<SQLUSMALLINT>(day);
    return true;
}

// HH:MM[:SS[.fraction]] at text[at]; the fraction in nanoseconds.
bool ParseTime(const std::string& text, size_t& at, TIMESTAMP_STRUCT& stamp)
{
    int hour = 0, minute = 0, second = 0;
    if (!Digits(text, at, 2, hour) || !Literal(text, at, ':') || !Digits(text, at, 2, minute))
        return false;
    // Without a second colon the seconds stay 0, but once the colon is there two digits must
    // follow, so "12:30:" is refused.
    if (Literal(text, at, ':') && !Digits(text, at, 2, second))
        return false;
    SQLUINTEGER fraction = 0;
    if (Literal(text, at, '.')) {
        int places = 0;
        // Digits after the ninth are consumed but dropped, so a longer fraction is cut off rather
        // than refused or allowed to overflow.
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++places)
            if (places < 9)
                fraction = fraction * 10 + static_cast<SQLUINTEGER>(text[at] - '0');
        if (places == 0)
            return false;
        // Scales short fractions up to nanoseconds: ".5" reads 5 with one place, then eight
        // multiplications give 500000000.
        for (; places < 9; ++places)
            fraction *= 10;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    stamp.hour = static_cast<SQLUSMALLINT>(hour);
    stamp.minute = static_cast<SQLUSMALLINT>(minute);
    stamp.second = static_cast<SQLUSMALLINT>(second);
    stamp.fraction = fraction;
    return true;
}

bool ParseStamp(int32_t sqlType, const std::string& text, TIMESTAMP_STRUCT& stamp)
{
    // Supplies the parts the text leaves out: a time alone gets the date 1900-12-31, a date alone
    // gets midnight.
    stamp = TIMESTAMP_STRUCT{1900, 12, 31, 0, 0, 0, 0};
    size_t at = 0;
    if (sqlType == SQL_TIME)
        return ParseTime(text, at, stamp) && at == text.size();
    if (!ParseDate(text, at, stamp))
        return false;
    if (at == text.size())
        return true;
    // A date parameter takes nothing after the day. For a timestamp, one space or a "T" must
    // separate date and time.
    if (sqlType == SQL_DATE || !(Literal(text, at, ' ') || Literal(text, at, 'T')))
        return false;
    return ParseTime(text, at, stamp) && at == text.size();
}

template <typename T> std::string ExpectedWhole()
{
    return "a whole number from " + std::to_string(+std::numeric_limits<T>::min()) + " to " +
           std::to_string(+std::numeric_limits<T>::max());
}

// A whole number from low to high, stored as a T.
template <typename T>
bool ConvertWhole(const std::string& text, long long low, long long high, BoundTrialValue& value)
{
    long long whole = 0;
    if (!ParseWhole(text, low, high, whole))
        return false;
    // The cast loses nothing as long as low and high lie within T, which callers must ensure; a
    // bit uses unsigned char with the narrower range 0 to 1.
    Store(value, static_cast<T>(whole));
    return true;
}

} // namespace

int32_t BoundSqlType(int32_t sqlType)
{
    if (sqlType == SQL_WCHAR || sqlType == SQL_WVARCHAR || sqlType == SQL_WLONGVARCHAR)
        return SQL_VARCHAR;
    return sqlType;
}

SQLSMALLINT TrialValueCType(int32_t sqlType)
{
    // A default type of 0 means there is none, and the value is then bound as text.
    const SQLSMALLINT cType =
        CRecordset::GetDefaultFieldType(static_cast<SQLSMALLINT>(BoundSqlType(sqlType)));
    return cType == 0 ? SQL_C_CHAR : cType;
}

bool ConvertTrialValue(int32_t sqlType, const std::string& given, BoundTrialValue& value,
                       std::string& expected)
{
    const int32_t type = BoundSqlType(sqlType);
    // Starting from a fresh value keeps bytes of an earlier conversion from surviving in a reused
    // object.
    value = BoundTrialValue();
    value.cType = TrialValueCType(type);
    // Surrounding white space is kept only in texts, where it may matter.
    const std::string text = value.cType == SQL_C_CHAR && type != SQL_BIGINT &&
                                     type != SQL_NUMERIC && type != SQL_DECIMAL
                                 ? given
                                 : text::Trim(given);
    double real = 0;
    // Each case that can refuse a text sets expected before parsing, so it is filled on failure;
    // it is also filled on success, so the return value is what tells the two apart. The default
    // case accepts any text and leaves expected alone.
    switch (type) {
    case SQL_BIT: expected = "0 or 1"; return ConvertWhole<unsigned char>(text, 0, 1, value);
    case SQL_TINYINT:
        expected = ExpectedWhole<unsigned char>();
        return ConvertWhole<unsigned char>(text, 0, 255, value);
    case SQL_SMALLINT:
        expected = ExpectedWhole<int16_t>();
        return ConvertWhole<int16_t>(text, INT16_MIN, INT16_MAX, value);
    case SQL_INTEGER:
        expected = ExpectedWhole<int32_t>();
        return ConvertWhole<int32_t>(text, INT32_MIN, INT32_MAX, value);
    case SQL_BIGINT: {
        expected = ExpectedWhole<long long>();
        long long whole = 0;
        // The parsed number serves just as a range check; the trimmed text itself is stored below.
        if (!ParseWhole(text, LLONG_MIN, LLONG_MAX, whole))
            return false;
        break; // bound as its text
    }
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        expected = "a decimal number such as -12.50";
        if (!IsDecimalText(text))
            return false;
        break;
    case SQL_REAL:
        expected = "a number such as 1.5 or -2e10";
        // A value such as 1e39 fits a double but not a float, so it is refused here before the
        // narrowing cast.
        if (!ParseReal(text, real) || std::fabs(real) > std::numeric_limits<float>::max())
            return false;
        Store(value, static_cast<float>(real));
        return true;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        expected = "a number such as 1.5 or -2e10";
        if (!ParseReal(text, real))
            return false;
        Store(value, real);
        return true;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP: {
        expected = type == SQL_DATE   ? "a date such as 2024-01-31"
                   : type == SQL_TIME ? "a time such as 23:59:59"
                                      : "a date such as 2024-01-31, or a date and time such as "
                                        "2024-01-31 23:59:59";
        // All three types are stored as a full TIMESTAMP_STRUCT, including a date or a time alone.
        TIMESTAMP_STRUCT stamp{};
        if (!ParseStamp(type, text, stamp))
            return false;
        Store(value, stamp);
        return true;
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        expected = "hexadecimal digits in pairs, such as 0x1F2E";
        return ParseBinary(text, value);
    default: break;
    }
    // No terminating null is stored, so length must go with the bytes; an empty text gives no
    // bytes and length 0.
    value.bytes.assign(text.begin(), text.end());
    value.length = static_cast<SQLLEN>(text.size());
    return true;
}

std::string PlaceholderText(int parameterNumber, int32_t sqlType)
{
    switch (BoundSqlType(sqlType)) {
    // A bit accepts just 0 or 1, so it cannot take the parameter number as the other numeric types
    // do.
    case SQL_BIT: return "1";
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return std::to_string(parameterNumber);
    case SQL_DATE: return "1900-12-31";
    case SQL_TIME: return "23:59:59";
    case SQL_TIMESTAMP: return "1900-12-31 23:59:59";
    default: return "";
    }
}

std::vector<TrialParameter> TrialParameters(const ProcedureColumnTable& table)
{
    std::vector<TrialParameter> parameters;
    const auto& bindings = table.ParamBindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
        const CParamBindInfo& b = *bindings[i];
        // The number counts all bindings, not just those kept: with a return value, an input and
        // an in/out parameter in that order, the two kept ones get numbers 2 and 3.
        if (b.ColumnType == kParamInput || b.ColumnType == kParamInputOutput)
            parameters.push_back({b.Name, BoundSqlType(b.DataType), static_cast<int>(i + 1)});
    }
    return parameters;
}

std::string CheckTrialValue(const TrialParameter& parameter, const std::string& text)
{
    BoundTrialValue value;
    std::string expected;
    // The converted value is dropped; what counts here is whether the conversion succeeds.
    if (ConvertTrialValue(parameter.sqlType, text, value, expected))
        return {};
    return "The value <" + text + "> given for <" + parameter.name +
           "> does not convert: " + expected + " is expected.";
}

std::string CheckTrialValues(const ProcedureColumnTable& table, const TrialValues& values)
{
    const std::vector<TrialParameter> parameters = TrialParameters(table);
    for (const auto& [name, text] : values) {
        // Names must match exactly, including case. The loop does not stop at a match, so of
        // several parameters with the same name the last is checked.
        const TrialParameter* found = nullptr;
        for (const TrialParameter& p : parameters)
            if (p.name == name)
                found = &p;
        if (!found)
            return "The procedure <" + table.ProcedureName() +
                   "> has no input or input/output parameter <" + name + "> to give a value for.";
        std::string problem = CheckTrialValue(*found, text);
        if (!problem.empty())
            return problem;
    }
    return {};
}
