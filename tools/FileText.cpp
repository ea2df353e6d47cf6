/*
 * Reads one input file into a string under a size limit, and checks JSON input for NUL bytes and
 * bad UTF-8. ReadInputFile opens the path, hands the descriptor to ReadLimited and closes it, then
 * runs JsonTextProblem on the JSON kinds. Both helpers report a problem as text, where an empty
 * string means success, and ReadInputFile puts the path in front.
 */
#include "FileText.h"

#include "Files.h"
#include "TextUtil.h"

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
    // Asked of the open descriptor, not the path, so the checks below concern the same file that
    // is read.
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
            // Still needed after the size check: a pipe reports no useful size and a regular file
            // can grow. Exactly kMaxInputBytes is accepted.
            if (text.size() + static_cast<size_t>(n) > kMaxInputBytes)
                return tooLarge;
            text.append(buffer, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        return std::string("out of memory reading the ") + KindName(kind);
    }
}

} // namespace

std::string JsonTextProblem(const std::string& text)
{
    const std::string::size_type nul = text.find('\0');
    const size_t valid = text::ValidUtf8Prefix(text);
    // Whichever fault comes first is named: a wrong byte at 1 with a NUL at 2 gives valid = 1, so
    // the UTF-8 message is used.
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
    // Drops what was read before the failure, so a caller never sees partial text.
    text.clear();
    error = path + ": " + problem;
    return false;
}
