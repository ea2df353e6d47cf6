#pragma once
// Reading a whole input file: a project file, or a generated file to compare.

#include <string>

// The file's bytes. False with error "PATH: reason" when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);
