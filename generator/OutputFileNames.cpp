/*
 * Splits paths at the last separator and builds and recognises temporary file names, working on
 * strings alone without touching the disk. TemporaryNameFor and IsTemporaryNameOf must agree on
 * the pattern and the cut, or leftover files would no longer be found.
 */
#include "OutputFileNames.h"

#include <cctype>

namespace {

// Room left for the temporary file's decorations within a name's length.
constexpr size_t kMaxTemporaryStem = 200;

#ifdef _WIN32
constexpr const char* kSeparators = "\\/";
#else
constexpr const char* kSeparators = "/";
#endif

// Where the name starts in path.
std::string::size_type NameStart(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

std::string OutputFolderOf(const std::string& path)
{
    // The index of the name decides the folder: "a.h" gives 0 and ".", "/a.h" gives 1 and "/",
    // "/src/a.h" gives 5 and "/src".
    const std::string::size_type name = NameStart(path);
    if (name == 0)
        return ".";
    // "/" itself, or a drive root such as "C:\" on Windows.
    const bool root = name == 1
#ifdef _WIN32
                      || (name == 3 && path[1] == ':')
#endif
        ;
    return path.substr(0, root ? name : name - 1);
}

std::string OutputNameOf(const std::string& path)
{
    return path.substr(NameStart(path));
}

std::string TemporaryNameFor(const std::string& target, const std::string& suffix)
{
    const std::string::size_type name = NameStart(target);
    return target.substr(0, name) + "." + target.substr(name, kMaxTemporaryStem) + "." + suffix +
           ".tmp";
}

bool IsTemporaryNameOf(const std::string& name, const std::string& targetName)
{
    const std::string stem = "." + targetName.substr(0, kMaxTemporaryStem) + ".";
    // Six for the suffix and four for ".tmp": for "a.h" the stem ".a.h." has 5 characters, so 15
    // in all. Checking the size first keeps the later positions within name.
    const std::string::size_type size = stem.size() + 6 + 4;
    if (name.size() != size || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(size - 4, 4, ".tmp") != 0)
        return false;
    for (std::string::size_type i = stem.size(); i < stem.size() + 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}
