#pragma once
// Wiping memory that may hold a password. The writes are volatile, so the
// compiler keeps them even for memory that is freed right afterwards.

#include "NonCopyable.h"

#include <cstddef>
#include <string>

void WipeBytes(void* data, size_t size);

// Overwrites the text's bytes, then empties it.
void WipeText(std::string& text);

// Overwrites a buffer or a text when the scope is left, whichever way.
class WipeOnExit : private NonCopyable {
public:
    WipeOnExit(void* data, size_t size) : m_data(data), m_size(size) {}
    explicit WipeOnExit(std::string& text) : m_text(&text) {}
    ~WipeOnExit();

private:
    void* m_data = nullptr;
    size_t m_size = 0;
    std::string* m_text = nullptr;
};
