#pragma once
// The terminal a person types at: a terminal on Linux, the console on
// Windows.

#include <cstdio>

namespace platform {

// Whether the stream is the terminal (console) itself, not a file, a pipe
// or the null device.
bool IsInteractive(std::FILE* stream);

} // namespace platform
