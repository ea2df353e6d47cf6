/*
 * Makes a new folder under the system's temporary folder and removes it with its content when the
 * object goes away. Failing to make it throws, while failing to remove it is passed over in
 * silence.
 */
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "quorvane-test-XXXXXX").string();
#ifdef _WIN32
    // The C runtime of Windows has no mkdtemp; _mktemp_s gives a free name.
    for (;;) {
        // _mktemp_s overwrites the Xs in place, so each round needs a new copy of the pattern.
        std::string name = pattern;
        if (_mktemp_s(&name[0], name.size() + 1) != 0)
            throw std::runtime_error("_mktemp_s failed");
        std::error_code error;
        // False without an error means that the folder already exists: someone else took the name
        // in between, and the loop tries another.
        if (fs::create_directory(name, error)) {
            pattern = name;
            break;
        }
        if (error)
            throw std::runtime_error("no temporary folder: " + error.message());
    }
#else
    if (mkdtemp(&pattern[0]) == nullptr)
        throw std::runtime_error("mkdtemp failed");
#endif
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The calls that take an error code do not throw on file errors; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    // Give back write permission a test may have taken away, then remove.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    // The loop visits only what lies inside the folder, so the folder itself is handled here.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::vector<std::string> TempDir::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
