#pragma once
// What the tool sets up about its own process at start.

#include <string>
#include <vector>

namespace platform {

// The program's arguments after its name, as UTF-8 (on Windows read from
// the wide command line: argv holds the ANSI code page's version).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard input, output and error carry bytes unchanged: on Windows they
// are switched out of text mode, so the tool prints what it prints on Linux
// (LF line ends) and reads "\r\n" as it comes.
void UseBinaryStandardStreams();

// A file size limit makes a write fail instead of ending the process
// (SIGXFSZ on Linux; Windows has no such signal).
void KeepRunningAtFileSizeLimit();

// From now until the process ends it makes no core dump, and other
// processes of the same user cannot read its memory (Linux). Windows has no
// switch of that kind for a process itself; nothing is done there.
void KeepSecretsOutOfCoreDumps();

// The alarm that ends a process whose wait has gone on too long, whatever
// it is doing (a driver call that never returns): seconds after
// ArmGiveUpAlarm, line is written to standard error and the process ends
// with status. SetGiveUpLine once, first; ArmGiveUpAlarm(0) disarms. The
// time left of the alarm armed before is returned (0 for none).
void SetGiveUpLine(const std::string& line, int status);
unsigned ArmGiveUpAlarm(unsigned seconds);

} // namespace platform
