#pragma once
// Where the writers put their text. A text is given as the literals give
// it; every "\n" in it is stored as the two bytes CR LF, nothing else is
// changed and no byte-order mark is ever added.
//
// A sink is a buffer the writers append to directly: Write copies all its
// parts in one go after making room once, and only a full buffer calls the
// sink's MakeRoom (an output file writes the buffer out, a string sink
// grows it). The writers produce several hundred thousand short parts for a
// long procedure, so no part costs a call of its own.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// Copies the text to `to` with each "\n" stored as CR LF; `to` has room for
// twice the text's size. Returns the end of the copy.
char* CopyWithCrLf(char* to, std::string_view text);

// A number written in decimal, as "%d" writes it.
struct Decimal {
    int32_t value;
};

// A text known to hold no "\n", copied as it is: the entries of the
// writers' constant tables, which are checked for line feeds when compiled.
struct Verbatim {
    std::string_view text;
};

// True when the text holds no "\n"; for the checks of constant tables.
constexpr bool HasNoLineFeed(std::string_view text)
{
    return text.find('\n') == std::string_view::npos;
}

// How the parts of a Write are stored: StoredSizeLimit is the most bytes a
// part can take, StorePart copies it and returns the end of the copy. Other
// part types (the member stem) add their own pair next to their type.

// A literal: the search for "\n" and the copies are worked out by the
// compiler when the call is inlined, as the literal's bytes are known there.
// (Any char array is taken as a literal: all its bytes but the last, the
// literal's NUL.)
template <size_t N>
inline char* StorePart(char* to, const char (&literal)[N])
{
    std::string_view text(literal, N - 1);
    const void* lineFeed = std::memchr(text.data(), '\n', text.size());
    if (lineFeed == nullptr) {
        std::memcpy(to, text.data(), text.size());
        return to + text.size();
    }
    // Most literals have at most one "\n" (at their start); a literal with
    // more goes the general way after its first.
    const size_t before = static_cast<size_t>(static_cast<const char*>(lineFeed) - text.data());
    std::memcpy(to, text.data(), before);
    to += before;
    *to++ = '\r';
    *to++ = '\n';
    text.remove_prefix(before + 1);
    if (std::memchr(text.data(), '\n', text.size()) == nullptr) {
        std::memcpy(to, text.data(), text.size());
        return to + text.size();
    }
    return CopyWithCrLf(to, text);
}
template <size_t N>
constexpr size_t StoredSizeLimit(const char (&)[N])
{
    return 2 * (N - 1);
}

namespace text_copy {

// True when a byte of the word is "\n".
template <typename Word>
inline bool HasLineFeed(Word word)
{
    constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xff; // 0x01 in every byte
    const Word x = word ^ static_cast<Word>(kOnes * '\n');
    return ((x - kOnes) & ~x & static_cast<Word>(kOnes * 0x80)) != 0;
}

// Copies n bytes (sizeof(Word) <= n <= 2 * sizeof(Word)) as two words that
// may overlap, touching only those bytes; with refuseLineFeed nothing is
// stored, and false returned, when one of them is "\n".
template <typename Word>
inline bool CopyEnds(char* to, const char* from, size_t n, bool refuseLineFeed)
{
    Word head, tail;
    std::memcpy(&head, from, sizeof(Word));
    std::memcpy(&tail, from + n - sizeof(Word), sizeof(Word));
    if (refuseLineFeed && (HasLineFeed(head) || HasLineFeed(tail)))
        return false;
    std::memcpy(to, &head, sizeof(Word));
    std::memcpy(to + n - sizeof(Word), &tail, sizeof(Word));
    return true;
}

// Copies a text of at most 16 bytes the same way. The writers' texts are
// mostly that short, and a call to memcpy would cost more than the copy.
inline bool CopyShort(char* to, const char* from, size_t n, bool refuseLineFeed)
{
    if (n >= 8)
        return CopyEnds<uint64_t>(to, from, n, refuseLineFeed);
    if (n >= 4)
        return CopyEnds<uint32_t>(to, from, n, refuseLineFeed);
    if (n == 0)
        return true;
    const char first = from[0], middle = from[n / 2], last = from[n - 1];
    if (refuseLineFeed && (first == '\n' || middle == '\n' || last == '\n'))
        return false;
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
    return true;
}

// Copies n bytes, short ones as above.
inline void Copy(char* to, const char* from, size_t n)
{
    if (n <= 16)
        CopyShort(to, from, n, false);
    else
        std::memcpy(to, from, n);
}

} // namespace text_copy

// A text from the table or the request, stored the short way when it is
// short and holds no "\n", else the general way.
inline char* StorePart(char* to, std::string_view text)
{
    if (text.size() <= 16 && text_copy::CopyShort(to, text.data(), text.size(), true))
        return to + text.size();
    return CopyWithCrLf(to, text);
}
inline size_t StoredSizeLimit(std::string_view text) { return 2 * text.size(); }

inline char* StorePart(char* to, Verbatim part)
{
    text_copy::Copy(to, part.text.data(), part.text.size());
    return to + part.text.size();
}
inline size_t StoredSizeLimit(Verbatim part) { return part.text.size(); }

char* StorePart(char* to, Decimal number);
inline size_t StoredSizeLimit(Decimal) { return 11; }

class TextSink {
public:
    virtual ~TextSink() = default;
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    // Appends the parts in order: literals, other texts (strings, string
    // views), Verbatim texts, Decimal numbers and member stems.
    template <typename... Parts>
    void Write(const Parts&... parts)
    {
        const size_t limit = (StoredSizeLimit(AsPart(parts)) + ...);
        if (static_cast<size_t>(m_end - m_at) < limit)
            MakeRoom(limit);
        char* to = m_at;
        ((to = StorePart(to, AsPart(parts))), ...);
        m_at = to;
    }

    // Appends bytes that are already stored text (another sink's) as they
    // are.
    virtual void WriteStored(std::string_view bytes);

protected:
    TextSink() = default;
    // Makes room for at least n more bytes between m_at and m_end, keeping
    // the bytes stored so far.
    virtual void MakeRoom(size_t n) = 0;

    char* m_at = nullptr;  // where the next byte goes
    char* m_end = nullptr; // the end of the room

private:
    // Strings and string views are taken as string views; literals and the
    // other parts as they are.
    static std::string_view AsPart(std::string_view text) { return text; }
    template <typename Part,
              typename = std::enable_if_t<std::is_array_v<Part> ||
                                          !std::is_convertible_v<const Part&, std::string_view>>>
    static const Part& AsPart(const Part& part)
    {
        return part;
    }
};

// Keeps the stored bytes in memory. It grows without filling new room with
// zeros first.
class StringSink : public TextSink {
public:
    StringSink();
    ~StringSink() override;
    // The bytes as stored, CR LF included.
    std::string_view Stored() const
    {
        return std::string_view(m_data, static_cast<size_t>(m_at - m_data));
    }
    std::string Text() const { return std::string(Stored()); }
    bool empty() const { return m_at == m_data; }
    // Makes room for about `lines` lines of lineSize bytes at once, so a
    // long section is not moved each time it outgrows its room.
    void Reserve(int32_t lines, size_t lineSize);

private:
    void MakeRoom(size_t n) override;

    char* m_data = nullptr; // the room; the stored bytes end at m_at
};
