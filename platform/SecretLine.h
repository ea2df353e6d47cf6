#pragma once
// Reads one secret line (a password) from standard input.

#include <string>

// The first line of standard input without its line end (LF or CR LF),
// read straight from the descriptor into the one buffer of line, so the
// text leaves no copies behind. On Windows a console is read without echo
// (the typed UTF-16 comes back as UTF-8). False when the line is empty.
bool ReadSecretLine(std::string& line);
