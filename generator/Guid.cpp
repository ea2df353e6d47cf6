/*
 * Makes GUIDs from random bytes or from text and turns them into include guard suffixes. Both
 * sources fill sixteen bytes in the order the digits are written and share one conversion to a
 * Guid. A failed random source travels on as the all-zero GUID, which ends as an empty suffix.
 */
#include "Guid.h"

#include "TextUtil.h"

#include <array>
#include <cstdio>
#include <random>

bool IsNullGuid(const Guid& guid)
{
    if (guid.Data1 != 0 || guid.Data2 != 0 || guid.Data3 != 0)
        return false;
    for (uint8_t b : guid.Data4)
        if (b != 0)
            return false;
    return true;
}

namespace {

Guid FromBytes(const std::array<uint8_t, 16>& b)
{
    // The first byte is the most significant, on a machine of either byte order: 1A 2B 3C 4D gives
    // Data1 = 0x1A2B3C4D.
    Guid guid;
    guid.Data1 = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    guid.Data2 = static_cast<uint16_t>((b[4] << 8) | b[5]);
    guid.Data3 = static_cast<uint16_t>((b[6] << 8) | b[7]);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = b[static_cast<size_t>(8 + i)];
    return guid;
}

} // namespace

Guid NewRandomGuid()
{
    std::array<uint8_t, 16> bytes{};
    try {
        std::random_device source;
        for (size_t i = 0; i < bytes.size(); i += 4) {
            const unsigned int value = source();
            for (size_t k = 0; k < 4; ++k)
                bytes[i + k] = static_cast<uint8_t>(value >> (8 * k));
        }
    } catch (const std::exception&) {
        return Guid();
    }
    // Byte 6 becomes 0x40 to 0x4F, so a GUID made here cannot be mistaken for the all-zero failure
    // value.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return FromBytes(bytes);
}

bool ParseGuid(const std::string& text, Guid& guid)
{
    std::string s = text;
    if (s.size() == 38 && s.front() == '{' && s.back() == '}')
        s = s.substr(1, 36);
    // This length keeps s[i + 1] below in range: the last pair starts at 34. The groups between
    // the dashes have even lengths, so no pair spans a dash and exactly 16 bytes are filled.
    if (s.size() != 36)
        return false;
    std::array<uint8_t, 16> bytes{};
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (s[i] != '-')
                return false;
            ++i;
            continue;
        }
        const int high = text::HexDigitValue(s[i]);
        const int low = text::HexDigitValue(s[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[n++] = static_cast<uint8_t>(high * 16 + low);
        i += 2;
    }
    guid = FromBytes(bytes);
    return true;
}

std::string MakeGuidSuffix(const Guid& guid)
{
    if (IsNullGuid(guid))
        return std::string();
    // Room for the 49 characters and the terminator. Upper-casing evens out the mixed %X and %x;
    // GuidOfGeneratedGuard accepts upper-case digits only.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer,
                  "__%08lX_%04X_%04x_%02X%02X_%02X%02X%02X%02X%02X%02X__INCLUDED_",
                  static_cast<unsigned long>(guid.Data1), unsigned{guid.Data2},
                  unsigned{guid.Data3}, unsigned{guid.Data4[0]}, unsigned{guid.Data4[1]},
                  unsigned{guid.Data4[2]}, unsigned{guid.Data4[3]}, unsigned{guid.Data4[4]},
                  unsigned{guid.Data4[5]}, unsigned{guid.Data4[6]}, unsigned{guid.Data4[7]});
    return text::ToUpperAscii(buffer);
}

std::string MakeGuidSuffix()
{
    return MakeGuidSuffix(NewRandomGuid());
}
