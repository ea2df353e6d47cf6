#pragma once
// The GUID that makes a header's include guard unique, in the usual layout,
// and the guard suffix made from it. All zeros means no GUID could be made.

#include <cstdint>
#include <string>

struct Guid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
};

bool IsNullGuid(const Guid& guid);

// A new random version-4 UUID; all zeros when no random source answered.
Guid NewRandomGuid();

// Reads "1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6D" (either letter case, braces
// allowed). False, leaving guid untouched, for any other text.
bool ParseGuid(const std::string& text, Guid& guid);

// "__%08lX_%04X_%04x_%02X%02X_%02X%02X%02X%02X%02X%02X__INCLUDED_" upper-cased
// (49 characters), or empty for the all-zero GUID.
std::string MakeGuidSuffix(const Guid& guid);

// The suffix of a new random GUID.
std::string MakeGuidSuffix();
