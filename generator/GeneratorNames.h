#pragma once
// Names the writers derive from the request and the rows: member stems, the
// header file's name and its include guard.

#include "TextSink.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

class ProcedureColumnTable;

// A row's "Column Name" made into a member stem: spaces and dots become "_",
// the first "@" a space, white space is trimmed from both ends, and every
// byte that is not an ASCII letter, digit or "_" becomes "X".
std::string MakeMemberStem(const std::string& columnName);

namespace generator_detail {
// What each byte becomes inside a member stem: letters, digits and "_"
// stay, spaces and dots become "_", everything else "X".
struct StemBytes {
    char to[256];
    constexpr StemBytes() : to()
    {
        for (int c = 0; c < 256; ++c) {
            const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '_';
            to[c] = keep ? static_cast<char>(c) : (c == ' ' || c == '.') ? '_' : 'X';
        }
    }
};
inline constexpr StemBytes kStemBytes{};

#ifdef __SSE2__
// The same for 16 bytes at once.
inline __m128i StemBlock(__m128i c)
{
    // v in [low, high], as unsigned bytes.
    const auto inRange = [](__m128i v, char low, char high) {
        const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(low));
        const __m128i beyond = _mm_subs_epu8(offset, _mm_set1_epi8(static_cast<char>(high - low)));
        return _mm_cmpeq_epi8(beyond, _mm_setzero_si128());
    };
    const __m128i lowerCase = _mm_or_si128(c, _mm_set1_epi8(0x20));
    const __m128i keep =
        _mm_or_si128(_mm_or_si128(inRange(lowerCase, 'a', 'z'), inRange(c, '0', '9')),
                     _mm_cmpeq_epi8(c, _mm_set1_epi8('_')));
    const __m128i underscore =
        _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(c, _mm_set1_epi8('.')));
    const __m128i replaced = _mm_or_si128(_mm_and_si128(underscore, _mm_set1_epi8('_')),
                                          _mm_andnot_si128(underscore, _mm_set1_epi8('X')));
    return _mm_or_si128(_mm_and_si128(keep, c), _mm_andnot_si128(keep, replaced));
}
#endif
} // namespace generator_detail

// The member stem of a column name, as a part of TextSink::Write. It works
// on each byte where it stands: spaces and dots read as "_", the first "@"
// as a space, white space at either end is skipped, and what remains is
// kept or made "X" (so is an inner "@" that was made a space). Inline, as
// the writers make one for every row. (A stem never holds a "\n".)
class MemberStem {
public:
    explicit MemberStem(std::string_view columnName)
    {
        const size_t at = FirstAtSign(columnName);
        size_t begin = 0;
        size_t end = columnName.size();
        while (begin < end && IsTrimmedAt(columnName, begin, at))
            ++begin;
        while (end > begin && IsTrimmedAt(columnName, end - 1, at))
            --end;
        m_from = columnName.data() + begin;
        m_size = end - begin;
        // A short stem is made once here, as the implementation file writes
        // it twice; a longer one each time it is copied.
        if (m_size <= sizeof m_short)
            MakeShortStem();
    }
    size_t size() const { return m_size; }
    // Copies the stem's bytes to `to` and returns the end of the copy.
    char* CopyTo(char* to) const
    {
        if (m_size <= sizeof m_short) {
            text_copy::Copy(to, m_short, m_size);
        } else {
            for (size_t i = 0; i < m_size; ++i)
                to[i] = StemByte(m_from[i]);
        }
        return to + m_size;
    }

private:
    // Where the first "@" is, or npos. A name of 8 to 16 bytes is searched
    // as two words (a call to find would cost more than the search).
    static size_t FirstAtSign(std::string_view name)
    {
        const size_t n = name.size();
        if (n >= 8 && n <= 16) {
            uint64_t head, tail;
            std::memcpy(&head, name.data(), 8);
            std::memcpy(&tail, name.data() + n - 8, 8);
            // The lowest bit set marks the first "@" of the word.
            const auto marks = [](uint64_t word) {
                constexpr uint64_t kOnes = 0x0101010101010101ull;
                const uint64_t x = word ^ (kOnes * '@');
                return (x - kOnes) & ~x & (kOnes * 0x80);
            };
            if (const uint64_t found = marks(head))
                return static_cast<size_t>(__builtin_ctzll(found)) / 8;
            if (const uint64_t found = marks(tail))
                return n - 8 + static_cast<size_t>(__builtin_ctzll(found)) / 8;
            return std::string_view::npos;
        }
        for (size_t i = 0; i < n; ++i)
            if (name[i] == '@')
                return i;
        return std::string_view::npos;
    }

    void MakeShortStem()
    {
#ifdef __SSE2__
        // Blocks of 16 bytes, read only from the name's own bytes: a name
        // of 16 or more as its first and its last 16 (which may overlap),
        // a name of 8 to 15 as two words put together.
        const auto store = [this](size_t at, __m128i block) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(m_short + at),
                             generator_detail::StemBlock(block));
        };
        if (m_size >= 16) {
            store(0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_from)));
            store(m_size - 16,
                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_from + m_size - 16)));
            return;
        }
        if (m_size >= 8) {
            uint64_t head, tail;
            std::memcpy(&head, m_from, 8);
            std::memcpy(&tail, m_from + m_size - 8, 8);
            // The bytes after the first eight, moved down to follow them.
            const uint64_t rest = m_size == 8 ? 0 : tail >> (8 * (16 - m_size));
            store(0, _mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<long long>(head)),
                                        _mm_cvtsi64_si128(static_cast<long long>(rest))));
            return;
        }
#endif
        for (size_t i = 0; i < m_size; ++i)
            m_short[i] = StemByte(m_from[i]);
    }
    static char StemByte(char c)
    {
        return generator_detail::kStemBytes.to[static_cast<unsigned char>(c)];
    }
    // White space at either end is skipped; a space never counts (it has
    // become "_" by then), the first "@" does (it has become a space).
    static bool IsTrimmedAt(std::string_view name, size_t i, size_t at)
    {
        const char c = name[i];
        return i == at || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    const char* m_from; // the name's bytes the stem is made of
    size_t m_size;
    char m_short[32];
};

inline size_t StoredSizeLimit(const MemberStem& stem) { return stem.size(); }
inline char* StorePart(char* to, const MemberStem& stem) { return stem.CopyTo(to); }

// The part of the file name before its first "." followed by ".h"; only
// ".h" for a name without a ".".
std::string HeaderFileName(const std::string& fileName);

// The header file name with its first "." made "_", upper-cased, followed by
// the GUID suffix (which may be empty).
std::string GuardName(const std::string& headerFileName, const std::string& guidSuffix);

// The comment rule both files use between their blocks: 77 slashes.
inline constexpr std::string_view kRule =
    "/////////////////////////////////////////////////////////////////////////////";

// A row's "Column Type" text, compared exactly once per row.
enum class ColumnKind : uint8_t { Other, Input, InputOutput, Output, ReturnValue, ResultColumn };
ColumnKind KindOfRow(std::string_view columnType);

// A row's "C++ Data Type" text among those the writers know.
enum class MemberType : uint8_t {
    Other,
    Bool,       // BOOL
    String,     // CString
    Double,     // double
    Long,       // long
    Int,        // int
    Byte,       // BYTE
    Float,      // float
    ByteArray,  // CByteArray
    LongBinary, // CLongBinary
    Time,       // CTime
    Timestamp,  // TIMESTAMP_STRUCT
};
MemberType MemberTypeOf(std::string_view cppType);

// A row's kind and member type, read once for all the lines of the row.
struct RowFacts {
    ColumnKind kind;
    MemberType type;
};
RowFacts FactsOfRow(const ProcedureColumnTable& table, int row);

// "Param_Input", "Param_Input_Output" or "Param_Output": the kinds whose
// member carries the "Param" suffix.
inline bool IsParameter(ColumnKind kind)
{
    return kind == ColumnKind::Input || kind == ColumnKind::InputOutput ||
           kind == ColumnKind::Output;
}
