#include "SecretLine.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Longer lines are cut; no password is that long.
constexpr size_t kMaxLine = 4096;

} // namespace

bool ReadSecretLine(std::string& line)
{
    line.clear();
    line.reserve(kMaxLine);
    char c = 0;
    while (line.size() < kMaxLine) {
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        line += c;
    }
    c = 0;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return !line.empty();
}
