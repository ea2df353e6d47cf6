// The project file reader on any bytes: it answers true or false with a
// one-line error and never throws; a project it accepts is written out
// again and that text is read back to the same project.

#include "ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Project project;
    std::string error;
    if (!ReadProjectText(text, "base", project, error)) {
        if (error.empty() || error.find_first_of("\r\n") != std::string::npos ||
            !project.classes.empty())
            std::abort();
        return 0;
    }
    const std::string written = WriteProjectText(project);
    Project again;
    if (!ReadProjectText(written, "base", again, error) || WriteProjectText(again) != written)
        std::abort();
    return 0;
}
