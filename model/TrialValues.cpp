#include "TrialValues.h"

#include "Settings.h"
#include "TextUtil.h"

namespace {

bool IsKept(char c, const char* special)
{
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '%')
        return false;
    for (const char* s = special; *s; ++s)
        if (c == *s)
            return false;
    return true;
}

std::string Escape(const std::string& text, const char* special)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : text) {
        if (IsKept(c, special)) {
            escaped += c;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        escaped += '%';
        escaped += kHex[u >> 4];
        escaped += kHex[u & 15];
    }
    return escaped;
}

// A "%" not followed by two hex digits stays as it is.
std::string Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = text::HexDigitValue(text[i + 1]);
            const int low = text::HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                plain += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

constexpr const char* kKeySpecial = "/\\:=;,\"'[]# ";
constexpr const char* kValueSpecial = "=;";

} // namespace

std::string TrialValuesKey(const std::string& dataSource, const std::string& procedure)
{
    return Escape(dataSource, kKeySpecial) + ":" + Escape(procedure, kKeySpecial);
}

std::string EncodeTrialValues(const TrialValues& values)
{
    std::string text;
    for (const auto& [name, value] : values) {
        if (!text.empty())
            text += ';';
        text += Escape(name, kValueSpecial) + "=" + Escape(value, kValueSpecial);
    }
    return text;
}

TrialValues DecodeTrialValues(const std::string& text)
{
    TrialValues values;
    for (const std::string& entry : text::Split(text, ';')) {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos)
            values[Unescape(entry.substr(0, equals))] = Unescape(entry.substr(equals + 1));
    }
    return values;
}

TrialValues ReadRememberedValues(const ISettingsStore& store, const std::string& dataSource,
                                 const std::string& procedure)
{
    return DecodeTrialValues(
        store.ReadString(settings::kTrialValuesSection, TrialValuesKey(dataSource, procedure), ""));
}

void RememberValues(ISettingsStore& store, const std::string& dataSource,
                    const std::string& procedure, const TrialValues& values)
{
    store.WriteString(settings::kTrialValuesSection, TrialValuesKey(dataSource, procedure),
                      EncodeTrialValues(values));
}
