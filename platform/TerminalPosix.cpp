/*
 * Asks isatty whether the descriptor behind a stream is a terminal.
 */
#include "Terminal.h"

#include <unistd.h>

namespace platform {

bool IsInteractive(std::FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}

} // namespace platform
