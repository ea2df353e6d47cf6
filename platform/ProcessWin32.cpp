#include "Process.h"

namespace platform {

void KeepRunningAtFileSizeLimit() {}

void KeepSecretsOutOfCoreDumps() {}

} // namespace platform
