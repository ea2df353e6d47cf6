#pragma once
// quorvane-gen run as a process by the tool tests: each test has a folder
// of its own, removed afterwards, where the tool keeps its settings and
// the files in, out and err of its standard streams lie; with text helpers
// for what the tests run and read.

#include "ChildProcess.h"
#include "FileBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// s quoted for the shell.
inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ToolTest : public ::testing::Test {
protected:
    // Runs quorvane-gen with args and --settings, input as its standard
    // input.
    ChildRun Tool(std::vector<std::string> args, const std::string& input = "")
    {
        ChildOptions options;
        options.input = input;
        return Tool(std::move(args), options);
    }
    ChildRun Tool(std::vector<std::string> args, ChildOptions options)
    {
        args.insert(args.end(), {"--settings", settingsFile});
        options.filesFolder = dir;
        return RunChild(QUORVANE_GEN, args, options);
    }

    TempDir work;
    const std::string dir = work.Path();
    const std::string settingsFile = work / "settings.ini";
};
