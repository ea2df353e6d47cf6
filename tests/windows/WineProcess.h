#pragma once
// Runs a Windows program as a child process, with its standard input from
// a text, its standard output and error caught in files.

#include <string>
#include <vector>

struct ChildRun {
    int status = -1; // the exit code; -1 when the program could not start
    std::string out;
    std::string err;
};

// Runs program with the arguments in folder, typed input on standard input
// (a file, not a console), the environment of this process with the
// entries of extraEnvironment ("NAME=value") set on top.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::string& folder, const std::string& input = "",
                  const std::vector<std::string>& extraEnvironment = {});
