#include "HeaderGuid.h"

#include "Files.h"
#include "GeneratorNames.h"
#include "Guid.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::string_view kGuardStart = "#if !defined(QRVN_";
// "__" + 8 + "_" + 4 + "_" + 4 + "_" + 4 + "_" + 12 hexadecimal digits.
constexpr size_t kGuidStart = 2;
constexpr size_t kGuidLength = 36;

// The two guard lines the header writer starts with, as stored (lineEnd
// "\r\n"), or as a repository that stores text with LF checks them out.
std::string GuardLines(const std::string& headerFileName, const std::string& guidSuffix,
                       const char* lineEnd)
{
    const std::string guard = GuardName(headerFileName, guidSuffix);
    return std::string(kGuardStart) + guard + ")" + lineEnd + "#define QRVN_" + guard + lineEnd;
}

bool IsUpperHexDigitOrDash(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-';
}

} // namespace

std::string GuidOfGeneratedGuard(std::string_view headerStart, const std::string& headerFileName)
{
    const size_t at = kGuardStart.size() + GuardName(headerFileName, "").size() + kGuidStart;
    if (headerStart.size() < at + kGuidLength)
        return std::string();
    std::string text(headerStart.substr(at, kGuidLength));
    for (char& c : text) {
        if (c == '_')
            c = '-';
        if (!IsUpperHexDigitOrDash(c))
            return std::string();
    }
    Guid guid;
    if (!ParseGuid(text, guid) || IsNullGuid(guid))
        return std::string();
    // The whole of both lines must be what the writer gives for this GUID.
    for (const char* lineEnd : {"\r\n", "\n"}) {
        const std::string expected = GuardLines(headerFileName, MakeGuidSuffix(guid), lineEnd);
        if (headerStart.substr(0, expected.size()) == expected)
            return text;
    }
    return std::string();
}

std::string GuidOfGeneratedHeader(const std::string& path, const std::string& headerFileName)
{
    const int fd = platform::OpenForReading(path, true);
    if (fd < 0)
        return std::string();
    // Both guard lines: twice the guard name and their fixed texts.
    std::string start(2 * (GuardName(headerFileName, "").size() + 80), '\0');
    size_t got = 0;
    while (got < start.size()) {
        // A few hundred bytes: the count fits the unsigned int of Windows.
        const ssize_t n = read(fd, &start[got], static_cast<unsigned>(start.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    start.resize(got);
    return GuidOfGeneratedGuard(start, headerFileName);
}
