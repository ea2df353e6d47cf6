#pragma once
// Reading a whole input file: every file quorvane-gen reads goes through
// here, with the same limits and the same one-line errors naming the file.

#include <cstdint>
#include <string>

// The largest file read: far above the description of the widest real
// procedure, a project of tens of thousands of classes or a generated file
// of thousands of columns (each a few megabytes at most).
inline constexpr uint64_t kMaxInputBytes = uint64_t{64} << 20;

// What is read, for the checks and the messages.
enum class InputKind {
    TableFile,     // JSON text; a pipe or device is read too, up to the limit
    ProjectFile,   // the same
    GeneratedFile, // any bytes; only a regular file is opened
};

// The file's bytes. False with error "PATH: reason" when it cannot be read:
// it cannot be opened, it is a folder, it is larger than kMaxInputBytes (a
// device that never ends is refused after reading at most that much), it
// holds a NUL byte or is not UTF-8 (the JSON kinds), or it is not a regular
// file (GeneratedFile: a FIFO there would never end, nor be opened).
bool ReadInputFile(const std::string& path, InputKind kind, std::string& text, std::string& error);

// Empty when text may be read as JSON text: no NUL byte (a parser would
// take it for the end and accept whatever follows) and valid UTF-8; else
// the problem, with the offset of the first wrong byte.
std::string JsonTextProblem(const std::string& text);
