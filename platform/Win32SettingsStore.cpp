/*
 * Reads and writes settings as UTF-8 text, kept either in the registry or in an INI file. An empty
 * m_iniFile selects the registry in each call, so the constructor used decides the place for the
 * object's life. Names and values are widened on the way in and narrowed on the way out. Read
 * hands back text for numbers too, and leaves value untouched when it returns false.
 */
#include "Win32SettingsStore.h"

#include "WideText.h"

#include <vector>
#include <windows.h>

namespace {

// What the profile functions give for an absent value: no stored text
// holds this character.
constexpr wchar_t kAbsent[] = L"\x01";

// The first query learns the type and the size in bytes, the second fetches the data. RRF_NOEXPAND
// returns a REG_EXPAND_SZ text as stored, with its %NAME% references unresolved.
bool ReadRegistry(const std::wstring& subKey, const std::wstring& name, std::string& value)
{
    DWORD type = 0;
    DWORD size = 0;
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_DWORD | RRF_RT_REG_EXPAND_SZ;
    if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), flags | RRF_NOEXPAND, &type,
                     nullptr, &size) != ERROR_SUCCESS)
        return false;
    if (type == REG_DWORD) {
        DWORD number = 0;
        size = sizeof number;
        if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr,
                         &number, &size) != ERROR_SUCCESS)
            return false;
        // Through int, so a negative number survives the round trip: WriteInt stores -1 as
        // 0xFFFFFFFF, and this gives "-1" again.
        value = std::to_string(static_cast<int>(number));
        return true;
    }
    // The value may grow between the two calls: ask again with the new size.
    std::vector<wchar_t> text;
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
        // Bytes to characters, with one to spare: "abc" with its NUL is reported as 8 bytes, which
        // makes 8 / 2 + 1 = 5 characters. The next line turns that back into 10 bytes for the
        // call.
        text.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        status = RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), flags | RRF_NOEXPAND,
                              &type, text.data(), &size);
    }
    if (status != ERROR_SUCCESS)
        return false;
    // Built from the pointer, the string ends at the first NUL, so the terminator and the padding
    // stay out of value.
    value = platform::Narrow(std::wstring(text.data()));
    return true;
}

// Opens the key, or creates it with any missing parents, and sets one value. The size is in bytes
// and for a string includes the terminating NUL.
void WriteRegistry(const std::wstring& subKey, const std::wstring& name, DWORD type,
                   const void* data, DWORD size)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// A new settings file starts with the UTF-16 byte-order mark: the profile
// functions then keep every character instead of the ANSI code page's.
void MakeUnicodeIfNew(const std::wstring& file)
{
    // CREATE_NEW fails when the file exists, so existing settings are never overwritten by the
    // mark.
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    const unsigned char bom[] = {0xff, 0xfe};
    DWORD written = 0;
    WriteFile(h, bom, sizeof bom, &written, nullptr);
    CloseHandle(h);
}

} // namespace

Win32SettingsStore::Win32SettingsStore() = default;

Win32SettingsStore::Win32SettingsStore(const std::string& iniFile)
    : m_iniFile(platform::Widen(iniFile))
{
}

std::string Win32SettingsStore::RegistryKey(const std::string& section)
{
    return "Software\\Brindlecote\\Quorvane\\" + section;
}

bool Win32SettingsStore::Read(const std::string& section, const std::string& key,
                              std::string& value) const
{
    if (m_iniFile.empty())
        return ReadRegistry(platform::Widen(RegistryKey(section)), platform::Widen(key), value);
    std::vector<wchar_t> text(256);
    for (;;) {
        const DWORD n = GetPrivateProfileStringW(
            platform::Widen(section).c_str(), platform::Widen(key).c_str(), kAbsent, text.data(),
            static_cast<DWORD>(text.size()), m_iniFile.c_str());
        // A text cut to fit returns size - 1, just as one that fits exactly does. With 256
        // characters, 254 is accepted, while 255 may be cut and is read again with 512.
        if (n + 1 < text.size()) {
            const std::wstring read(text.data(), n);
            if (read == kAbsent)
                return false;
            value = platform::Narrow(read);
            return true;
        }
        text.resize(text.size() * 2);
    }
}

void Win32SettingsStore::WriteString(const std::string& section, const std::string& key,
                                     const std::string& value)
{
    const std::wstring text = platform::Widen(value);
    if (m_iniFile.empty()) {
        // The + 1 counts the NUL: "abc" is stored as (3 + 1) * 2 = 8 bytes.
        WriteRegistry(platform::Widen(RegistryKey(section)), platform::Widen(key), REG_SZ,
                      text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        return;
    }
    // Must come before the write, which would otherwise create the file itself, without the mark.
    MakeUnicodeIfNew(m_iniFile);
    WritePrivateProfileStringW(platform::Widen(section).c_str(), platform::Widen(key).c_str(),
                               text.c_str(), m_iniFile.c_str());
}

void Win32SettingsStore::WriteInt(const std::string& section, const std::string& key, int value)
{
    if (m_iniFile.empty()) {
        const DWORD number = static_cast<DWORD>(value);
        WriteRegistry(platform::Widen(RegistryKey(section)), platform::Widen(key), REG_DWORD,
                      &number, sizeof number);
        return;
    }
    ISettingsStore::WriteInt(section, key, value);
}
