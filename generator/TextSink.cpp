#include "TextSink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

char* CopyWithCrLf(char* to, std::string_view piece)
{
    const char* from = piece.data();
    const char* const end = from + piece.size();
#ifdef __SSE2__
    // Sixteen bytes at a time: a block without a line feed is stored whole;
    // otherwise the bytes before the first one are kept (the block is
    // stored whole, its tail is overwritten next), then CR LF. The room of
    // twice the piece's size leaves space for the whole block.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (end - from >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(block, lineFeed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
        if (found == 0) {
            from += 16;
            to += 16;
            continue;
        }
        const int before = __builtin_ctz(static_cast<unsigned>(found));
        to += before;
        from += before + 1;
        *to++ = '\r';
        *to++ = '\n';
    }
#endif
    for (; from < end; ++from) {
        if (*from == '\n')
            *to++ = '\r';
        *to++ = *from;
    }
    return to;
}

char* StorePart(char* to, Decimal number)
{
    // Digits are made from the end; the magnitude as unsigned also holds
    // the most negative value.
    char digits[10];
    char* first = digits + sizeof digits;
    uint32_t magnitude = number.value < 0 ? 0u - static_cast<uint32_t>(number.value)
                                          : static_cast<uint32_t>(number.value);
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number.value < 0)
        *to++ = '-';
    const size_t count = static_cast<size_t>(digits + sizeof digits - first);
    std::memcpy(to, first, count);
    return to + count;
}

void TextSink::WriteStored(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (static_cast<size_t>(m_end - m_at) < bytes.size())
        MakeRoom(bytes.size());
    std::memcpy(m_at, bytes.data(), bytes.size());
    m_at += bytes.size();
}

StringSink::StringSink()
{
    MakeRoom(256);
}

StringSink::~StringSink()
{
    std::free(m_data);
}

void StringSink::Reserve(int32_t lines, size_t lineSize)
{
    const size_t n = lines > 0 ? static_cast<size_t>(lines) * lineSize : 0;
    if (static_cast<size_t>(m_end - m_at) < n)
        MakeRoom(n);
}

void StringSink::MakeRoom(size_t n)
{
    const size_t used = static_cast<size_t>(m_at - m_data);
    const size_t capacity = std::max(2 * static_cast<size_t>(m_end - m_data), used + n);
    void* grown = std::realloc(m_data, capacity);
    if (grown == nullptr)
        throw std::bad_alloc();
    m_data = static_cast<char*>(grown);
    m_at = m_data + used;
    m_end = m_data + capacity;
}
