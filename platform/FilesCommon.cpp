#include "Files.h"

namespace platform {

PathKind KindOfPath(const std::string& path, bool followLinks)
{
    int error = 0;
    return KindOfPath(path, followLinks, error);
}

bool PathExists(const std::string& path)
{
    return KindOfPath(path, false) != PathKind::Missing;
}

} // namespace platform
