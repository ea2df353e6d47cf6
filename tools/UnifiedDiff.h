#pragma once
// A unified diff of two texts, line by line, for quorvane-gen --check.

#include <string>

// The differences of newText against oldText with three lines of context,
// under the header lines "--- oldLabel" and "+++ newLabel"; empty when the
// texts are equal. A line is compared with its line end; it is shown
// without it (CR LF or LF), and a last line without one is followed by
// "\ No newline at end of file".
std::string UnifiedDiff(const std::string& oldText, const std::string& newText,
                        const std::string& oldLabel, const std::string& newLabel);
