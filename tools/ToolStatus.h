#pragma once
// The exit statuses of quorvane-gen and its one-line complaints.

#include <cstdio>
#include <string>

inline constexpr int kFailed = 1;
inline constexpr int kUsageError = 2;

// Prints "quorvane-gen: text" to standard error.
inline void Complain(const std::string& text)
{
    std::fprintf(stderr, "quorvane-gen: %s\n", text.c_str());
}

// Complains and gives the status of a wrong command line or input file.
inline int UsageError(const std::string& text)
{
    Complain(text);
    return kUsageError;
}
