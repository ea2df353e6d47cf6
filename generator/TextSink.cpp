#include "TextSink.h"

#include <cstring>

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

void AppendWithCrLf(std::string& out, std::string_view piece)
{
    const size_t at = out.size();
    out.resize(at + 2 * piece.size());
    char* const start = &out[0];
    out.resize(static_cast<size_t>(CopyWithCrLf(start + at, piece) - start));
}
