#pragma once
// What the benchmarks share: the median of their runs' figures, and a user
// who answers Yes and ends the benchmark on the first message.

#include "UserInteraction.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// program: the benchmark's name, which starts the message it prints.
class SilentUser : public IUserInteraction {
public:
    explicit SilentUser(const char* program) : m_program(program) {}
    bool AskYesNo(const std::string&) override { return true; }
    void ShowMessage(const std::string& text, MessageIcon) override
    {
        std::fprintf(stderr, "%s: %s\n", m_program, text.c_str());
        std::exit(1);
    }

private:
    const char* m_program;
};
