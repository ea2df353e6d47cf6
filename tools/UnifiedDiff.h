#pragma once
// A unified diff of two texts, line by line, for quorvane-gen --check.

#include <string>

// The differences of newText against oldText with three lines of context,
// under the header lines "--- oldLabel" and "+++ newLabel"; empty when the
// texts are equal. A line is compared and shown with its line end, CR LF
// or LF, so the diff applies to the old text as it stands; a last line
// without one is followed by "\ No newline at end of file".
std::string UnifiedDiff(const std::string& oldText, const std::string& newText,
                        const std::string& oldLabel, const std::string& newLabel);
