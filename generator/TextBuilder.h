#pragma once
// A text built from many small parts, one line per row of a long procedure.
// Unlike std::string it grows without filling new room with zeros first,
// and a line's room is made once for all its parts.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

class TextBuilder {
public:
    TextBuilder() = default;
    ~TextBuilder() { std::free(m_data); }
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    bool empty() const { return m_size == 0; }
    std::string_view View() const { return std::string_view(m_data, m_size); }

    // Room for n more bytes at the end, to be filled by the caller.
    char* Extend(size_t n)
    {
        if (m_size + n > m_capacity)
            Grow(m_size + n);
        char* at = m_data + m_size;
        m_size += n;
        return at;
    }
    void Append(std::string_view part) { std::memcpy(Extend(part.size()), part.data(), part.size()); }

private:
    void Grow(size_t needed)
    {
        size_t capacity = m_capacity < 256 ? 256 : m_capacity * 2;
        if (capacity < needed)
            capacity = needed;
        void* grown = std::realloc(m_data, capacity);
        if (grown == nullptr)
            throw std::bad_alloc();
        m_data = static_cast<char*>(grown);
        m_capacity = capacity;
    }

    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
