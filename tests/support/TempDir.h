#pragma once
// A new empty folder under the temporary directory, removed with all it
// holds when destroyed.

#include "NonCopyable.h"

#include <string>
#include <vector>

class TempDir : private NonCopyable {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // Names in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::string m_path;
};
