#pragma once
// What the tool sets up about its own process at start.

namespace platform {

// A file size limit makes a write fail instead of ending the process
// (SIGXFSZ on Linux; Windows has no such signal).
void KeepRunningAtFileSizeLimit();

// From now until the process ends it makes no core dump, and other
// processes of the same user cannot read its memory (Linux). Windows has no
// switch of that kind for a process itself; nothing is done there.
void KeepSecretsOutOfCoreDumps();

} // namespace platform
