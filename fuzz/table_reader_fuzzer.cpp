// The table reader on any bytes: it answers true or false with a one-line
// error and never throws; a table it accepts is written out again and that
// text is read back to the same table.

#include "ProcedureColumnTable.h"
#include "TableJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ProcedureColumnTable table;
    std::string error;
    if (!ReadTableJsonText(text, table, error)) {
        if (error.empty() || error.find('\n') != std::string::npos || table.RowCount() != 0)
            std::abort();
        return 0;
    }
    const std::string written = WriteTableJson(table);
    ProcedureColumnTable again;
    if (!ReadTableJsonText(written, again, error) || WriteTableJson(again) != written)
        std::abort();
    return 0;
}
