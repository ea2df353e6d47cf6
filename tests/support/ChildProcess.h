#pragma once
// A program run by the tests as a child process, to its end: its arguments
// passed as they are (no shell between), its standard input from a text,
// its standard output and error caught, its exit status. The files that
// carry them lie outside the child's folder, which tests look into, unless
// the test names a folder for them.

#include <functional>
#include <string>
#include <vector>

struct ChildRun {
    // The exit code (under POSIX, 128 + its number when a signal ended the
    // program); -1 when no process could be made.
    int status = -1;
    std::string out;
    std::string err;
};

struct ChildOptions {
    std::string folder; // the child's current folder; empty: this process's
    std::string input;  // what the child reads on standard input
    // "NAME=value" entries set in the child's environment, over this
    // process's own.
    std::vector<std::string> environment;
#ifndef _WIN32
    // A terminal (a pseudo-terminal of this process) in place of a file:
    // for standard input, input is typed on it once the child runs; for
    // standard output, what the child shows on it is out. The child runs
    // in a session of its own either way, away from any terminal the tests
    // run in.
    enum class Terminal { None, ForInput, ForOutput };
    Terminal terminal = Terminal::None;
    // Run in the child after its files and folder are set, just before
    // the program starts (limits, another user).
    std::function<void()> prepare;
    // Where the files in, out and err are kept; empty: a temporary folder
    // of their own, removed afterwards.
    std::string filesFolder;
#endif
};

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const ChildOptions& options = {});

#ifndef _WIN32
// Replaces this process (a child just forked) with the program argv[0],
// given the arguments that follow; ends it with status 127 when the
// program cannot start.
[[noreturn]] void ExecProgram(const std::vector<std::string>& argv);
#endif
