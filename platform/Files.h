#pragma once
// Files as the core reads and probes them. Paths are UTF-8 text; on Windows
// they are converted to UTF-16 for the system's wide calls, so any name the
// file system holds can be given. Failures are error numbers of the C
// library (errno), as strerror and FileErrorCauseOf take them.

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// An existing file opened for reading in binary: a descriptor of the C
// library, or -1 with errno set. Never inherited by a child process, never
// the controlling terminal; nonBlocking opens a FIFO without waiting.
int OpenForReading(const std::string& path, bool nonBlocking = false);

// std::fopen of the path.
std::FILE* OpenStream(const std::string& path, const char* mode);

enum class PathKind { Missing, File, Folder, Other };

// What is at path, following a symbolic link when followLinks (a dangling
// link is then Missing). Missing sets error to the error number: ENOENT,
// or why the path cannot be looked at.
PathKind KindOfPath(const std::string& path, bool followLinks, int& error);
PathKind KindOfPath(const std::string& path, bool followLinks = true);

// Anything at all at path: a file, a folder, a link even if it dangles.
bool PathExists(const std::string& path);

// The process's current folder; empty when it cannot be read.
std::string CurrentFolder();

// Makes folder the current one; false when it is not a folder one can
// enter.
bool ChangeCurrentFolder(const std::string& folder);

// Removes the file at path; false when it could not be removed.
bool RemoveFile(const std::string& path);

// Makes a new file holding the bytes, never replacing anything already at
// path (EEXIST). 0 or the error number; a file left half written is
// removed.
int CreateNewFile(const std::string& path, std::string_view bytes);

} // namespace platform
