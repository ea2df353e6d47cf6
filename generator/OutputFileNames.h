#pragma once
// The names around an output file that both file writers (Linux, Windows)
// work out the same way: its folder and name, and its temporary files.

#include <string>

// The folder of path ("." for a bare name; a root keeps its separator) and
// the name in it. On Windows both "\" and "/" separate.
std::string OutputFolderOf(const std::string& path);
std::string OutputNameOf(const std::string& path);

// The temporary file beside the target: ".<name>.<suffix>.tmp", the name
// cut to a length that leaves room for the decorations.
std::string TemporaryNameFor(const std::string& target, const std::string& suffix);

// Whether name is a temporary file's name for the target's name: six
// letters or digits as its suffix.
bool IsTemporaryNameOf(const std::string& name, const std::string& targetName);
