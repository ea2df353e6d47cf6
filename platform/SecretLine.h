#pragma once
// Reads one secret line (a password) from standard input.

#include <string>

// The first line of standard input without its line end (LF or CR LF),
// read straight from the descriptor into the one buffer of line, so the
// text leaves no copies behind. A terminal (a console on Windows) is read
// without echo, and its settings come back afterwards, on Linux also when
// SIGINT, SIGTERM or SIGHUP ends the process during the read; on Windows the
// typed UTF-16 comes back as UTF-8. Files and pipes are read as they are.
// False when the line is empty.
bool ReadSecretLine(std::string& line);
