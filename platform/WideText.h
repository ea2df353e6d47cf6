#pragma once
// UTF-8 text to and from the UTF-16 of the Win32 wide calls.

#include <string>

namespace platform {

// The UTF-16 form of UTF-8 text; a byte that is not UTF-8 becomes U+FFFD.
std::wstring Widen(const std::string& text);

// The UTF-8 form of UTF-16 text.
std::string Narrow(const std::wstring& text);

} // namespace platform
