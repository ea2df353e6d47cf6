/*
 * Overwrites memory with zeros, one byte at a time.
 */
#include "Wipe.h"

void WipeBytes(void* data, size_t size)
{
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}

void WipeText(std::string& text)
{
    // This must come before clear, which resets the length but need not erase the characters.
    WipeBytes(text.data(), text.size());
    text.clear();
}

WipeOnExit::~WipeOnExit()
{
    if (m_text)
        WipeBytes(m_text->data(), m_text->size());
    else
        WipeBytes(m_data, m_size);
}
