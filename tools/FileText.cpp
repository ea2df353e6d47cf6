/*
 * Reads a file's bytes into a string and reports a failure as the path with its reason.
 */
#include "FileText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // On POSIX systems fopen can open a folder for reading, so the type is tested on the open
    // stream.
    if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        error = path + ": a folder, not a file";
        return false;
    }
    text.clear();
    bool failed = false;
    int readError = 0;
    try {
        char buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        failed = std::ferror(file) != 0;
        // Kept now, because fclose may change errno.
        readError = errno;
    } catch (const std::bad_alloc&) {
        // Caught so that the file is still closed.
        failed = true;
        readError = ENOMEM;
    }
    std::fclose(file);
    if (failed) {
        error = path + ": " + std::strerror(readError);
        return false;
    }
    return true;
}
