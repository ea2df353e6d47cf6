#pragma once
// Where the writers put their pieces. A piece is a text as the literals give
// it; every "\n" in it is stored as the two bytes CR LF, nothing else is
// changed and no byte-order mark is ever added.

#include <string>
#include <string_view>

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void Write(std::string_view piece) = 0;
};

// Appends the piece to out with each "\n" stored as CR LF.
void AppendWithCrLf(std::string& out, std::string_view piece);
// Copies the piece to `to` the same way; `to` has room for twice the
// piece's size. Returns the end of the copy.
char* CopyWithCrLf(char* to, std::string_view piece);

// Keeps the stored bytes in memory.
class StringSink : public TextSink {
public:
    void Write(std::string_view piece) override { AppendWithCrLf(m_text, piece); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
