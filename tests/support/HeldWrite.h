#pragma once
// Interrupted writes for real: a program is started with the preload
// library of this folder, which holds it in the fsync of its temporary
// output file; the test then sends it a real signal.

#include <string>
#include <sys/types.h>
#include <vector>

// Starts argv[0] with the arguments, in folder, standard input from
// /dev/null and standard error to errPath, none of SIGINT, SIGTERM and
// SIGHUP ignored or held (as from a terminal). Returns the child's pid.
pid_t StartHeldInFsync(const std::vector<std::string>& argv, const std::string& folder,
                       const std::string& marker, const std::string& errPath);

// Where the child is held: in the fsync of a temporary file (until a
// signal ends it) or in its rename (until Release), and only for a
// temporary file whose path contains name (any, when empty).
struct HoldAt {
    const char* call = "fsync"; // or "rename"
    std::string name;
};
pid_t StartHeld(const std::vector<std::string>& argv, const std::string& folder,
                const std::string& marker, const std::string& errPath, const HoldAt& at);

// Lets a child held in rename go on.
void Release(const std::string& marker);

// Waits for the child; true when it ended by the signal.
bool EndedBySignal(pid_t child, int signalNumber, int& status);

// Waits (at most 30 seconds) until the child is held: the marker exists.
bool WaitUntilHeld(const std::string& marker);

// Sends the signal and waits; true when the child ended by that signal.
bool StopBySignal(pid_t child, int signalNumber, int& status);
