/*
 * Collects everything written in one string, already in the form the files hold: plain text has
 * its line feeds expanded, while escaped text, numbers and stored bytes go in without that step.
 */
#include "TextSink.h"

void TextSink::Append(std::string_view text)
{
    for (;;) {
        const std::string_view::size_type lineFeed = text.find('\n');
        if (lineFeed == std::string_view::npos) {
            m_stored.append(text);
            return;
        }
        m_stored.append(text.substr(0, lineFeed));
        m_stored.append("\r\n");
        text.remove_prefix(lineFeed + 1);
    }
}

void TextSink::Append(Escaped text)
{
    for (const char c : text.text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            m_stored += '\\';
            m_stored += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            m_stored += '\\';
            // Always three digits, highest first, so a digit following in the name cannot join the
            // escape: 0x1F gives 0, 3, 7.
            m_stored += static_cast<char>('0' + (byte >> 6));
            m_stored += static_cast<char>('0' + ((byte >> 3) & 7));
            m_stored += static_cast<char>('0' + (byte & 7));
        } else {
            m_stored += c;
        }
    }
}

void TextSink::Append(Decimal number)
{
    m_stored.append(std::to_string(number.value));
}

void TextSink::WriteStored(std::string_view bytes)
{
    // Going through Append would turn each CR LF into CR CR LF.
    m_stored.append(bytes);
}
