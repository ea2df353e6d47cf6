#pragma once
// Where the writers put their text. A text is given as the literals give
// it; every "\n" in it is stored as the two bytes CR LF while it is
// appended, nothing else is changed and no byte-order mark is ever added.
// A name written inside a C++ string literal is appended as Escaped, so
// the literal stays one valid literal whatever bytes the name holds.

#include <cstdint>
#include <string>
#include <string_view>

// A number written in decimal, as "%d" writes it.
struct Decimal {
    int64_t value;
};

// A text placed between the double quotes of a C++ string literal: "\" and
// the double quote get a backslash before them, and every byte below 0x20,
// and 0x7F, becomes a three-digit octal escape ("\012"). Other bytes stay.
struct Escaped {
    std::string_view text;
};

// Keeps the text in memory, as the files will hold it.
class TextSink {
public:
    TextSink() = default;
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    // Appends the parts in order: texts (literals, strings, string views),
    // Escaped texts and Decimal numbers.
    template <typename... Parts> void Write(const Parts&... parts) { (Append(parts), ...); }

    // Appends bytes that are already stored text (another sink's) as they
    // are.
    void WriteStored(std::string_view bytes);

    // The bytes as stored, CR LF included.
    std::string_view Stored() const { return m_stored; }
    std::string Text() const { return m_stored; }

private:
    void Append(std::string_view text);
    void Append(Escaped text);
    void Append(Decimal number);

    std::string m_stored; // the text as stored, CR LF included
};
