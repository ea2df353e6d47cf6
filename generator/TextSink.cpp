#include "TextSink.h"

#include <cstring>

void AppendWithCrLf(std::string& out, std::string_view piece)
{
    const char* p = piece.data();
    const char* end = p + piece.size();
    while (p < end) {
        const void* found = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (found == nullptr) {
            out.append(p, static_cast<size_t>(end - p));
            return;
        }
        const char* lf = static_cast<const char*>(found);
        out.append(p, static_cast<size_t>(lf - p));
        out.append("\r\n", 2);
        p = lf + 1;
    }
}
