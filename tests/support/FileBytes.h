#pragma once
// Files as the tests read and write them: every byte as it stands, no
// line-end translation.

#include <string>

// The whole file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Replaces the file's content with bytes.
void WriteBytes(const std::string& path, const std::string& bytes);
