#include "FileText.h"

#include "Files.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* KindName(InputKind kind)
{
    switch (kind) {
    case InputKind::TableFile: return "table file";
    case InputKind::ProjectFile: return "project file";
    case InputKind::GeneratedFile: break;
    }
    return "file";
}

// Reads to the end, refusing more than kMaxInputBytes before reading more
// than one buffer past the limit (a device such as /dev/zero never ends).
// Empty on success, else the problem.
std::string ReadLimited(int fd, InputKind kind, std::string& text)
{
    const std::string tooLarge = "larger than the limit of " +
                                 std::to_string(kMaxInputBytes >> 20) + " MB for a " +
                                 KindName(kind);
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return std::string("a folder, not a ") + KindName(kind);
    if (kind == InputKind::GeneratedFile && !S_ISREG(st.st_mode))
        return "not a regular file";
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kMaxInputBytes)
        return tooLarge;
    try {
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return std::strerror(errno);
            }
            if (n == 0)
                return std::string();
            if (text.size() + static_cast<size_t>(n) > kMaxInputBytes)
                return tooLarge;
            text.append(buffer, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        return std::string("out of memory reading the ") + KindName(kind);
    }
}

// The length of the UTF-8 sequence at text[i], or 0 when none starts there.
size_t SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong form
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else
        return 0;
    if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

} // namespace

size_t Utf8ValidPrefix(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = SequenceLength(text, i);
        if (length == 0)
            return i;
        i += length;
    }
    return i;
}

bool IsUtf8(const std::string& text)
{
    return Utf8ValidPrefix(text) == text.size();
}

std::string JsonTextProblem(const std::string& text)
{
    const std::string::size_type nul = text.find('\0');
    const size_t valid = Utf8ValidPrefix(text);
    if (nul != std::string::npos && nul <= valid)
        return "a NUL byte at offset " + std::to_string(nul);
    if (valid != text.size())
        return "not UTF-8 text: a wrong byte at offset " + std::to_string(valid);
    return std::string();
}

bool ReadInputFile(const std::string& path, InputKind kind, std::string& text, std::string& error)
{
    text.clear();
    // A generated file's path may hold a FIFO: opened without waiting for
    // a writer, so the check that refuses it is reached.
    const int fd = platform::OpenForReading(path, kind == InputKind::GeneratedFile);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string problem = ReadLimited(fd, kind, text);
    close(fd);
    if (problem.empty() && kind != InputKind::GeneratedFile)
        problem = JsonTextProblem(text);
    if (problem.empty())
        return true;
    text.clear();
    error = path + ": " + problem;
    return false;
}
