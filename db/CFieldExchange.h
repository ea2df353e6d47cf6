#pragma once
// Field exchange by position: a recordset's DoFieldExchange names its
// members in column order, and the recordset binds one buffer per member.

#include <sql.h>

#include <cstdint>
#include <string>

// The values a NULL column leaves in a field.
inline constexpr int32_t kRfxIntPseudoNull = 32484;
inline constexpr int32_t kRfxLongPseudoNull = 1246576928;

enum class FieldKind { Text, Int, Long };

class CFieldExchange {
public:
    enum FieldType { noFieldType = 0, outputColumn = 1 };

    // Receives one field, in column order.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void AddField(FieldKind kind, void* member, int maxLength) = 0;
    };

    explicit CFieldExchange(Sink& sink) : m_sink(sink) {}

    void SetFieldType(FieldType type) { m_nFieldType = type; }
    FieldType GetFieldType() const { return m_nFieldType; }
    void AddField(FieldKind kind, void* member, int maxLength);

private:
    Sink& m_sink;
    FieldType m_nFieldType = noFieldType;
};

// A text column of at most maxLength - 1 characters (longer values are cut).
void RFX_Text(CFieldExchange* pFX, const char* name, std::string& value, int maxLength = 255,
              int columnType = SQL_VARCHAR, short scale = 0);
// A 32-bit integer column; NULL leaves kRfxIntPseudoNull.
void RFX_Int(CFieldExchange* pFX, const char* name, int32_t& value);
// A 32-bit integer column; NULL leaves kRfxLongPseudoNull.
void RFX_Long(CFieldExchange* pFX, const char* name, int32_t& value);
