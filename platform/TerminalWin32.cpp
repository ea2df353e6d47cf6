#include "Terminal.h"

#include <io.h>
#include <windows.h>

namespace platform {

bool IsInteractive(std::FILE* stream)
{
    // _isatty is also true for the null device (NUL), a character device
    // too; only a console has a console mode.
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    DWORD mode = 0;
    return handle != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

} // namespace platform
