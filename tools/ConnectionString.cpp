/*
 * Walks an ODBC connection string attribute by attribute and builds on that walk everything done
 * with passwords and values. AttributeEnd decides where an attribute stops, ForEachAttribute hands
 * each one to a visitor as positions in the original text, and the three reading functions are
 * visitors that collect, search or filter. Positions let WithoutPassword copy the kept attributes
 * exactly as written. AppendPassword is the writing counterpart: it doubles "}" the way
 * AttributeEnd and AttributesOf read it.
 */
#include "ConnectionString.h"

#include "TextUtil.h"

#include <algorithm>

namespace {

// One "key=value" attribute: where it starts and ends (its ";" excluded),
// and its key trimmed.
struct Attribute {
    size_t begin;
    size_t end;
    std::string key;
};

// The end of the attribute starting at begin: the next ";" outside a braced
// value ("}}" inside braces is a "}" of the value).
size_t AttributeEnd(const std::string& s, size_t begin)
{
    size_t i = begin;
    const size_t eq = s.find('=', begin);
    const size_t semicolon = s.find(';', begin);
    // No "=" before the next ";" means a bare key, which ends at that ";". In "abc;PWD=x" the ";"
    // at 3 comes before the "=" at 7, so the first attribute is "abc".
    if (eq == std::string::npos || (semicolon != std::string::npos && semicolon < eq))
        return semicolon == std::string::npos ? s.size() : semicolon;
    i = eq + 1;
    // Blanks before the value are skipped so that "PWD= {a;b}" still counts as braced and its
    // inner ";" does not end the attribute.
    while (i < s.size() && text::IsWhiteSpace(s[i]))
        ++i;
    if (i < s.size() && s[i] == '{') {
        // Stops on the closing brace. In "PWD={a}}b;c};UID=x" the pair at 6 and 7 is skipped, the
        // ";" at 9 is passed over, and the loop breaks at 11, so the attribute ends at 12.
        for (++i; i < s.size(); ++i) {
            if (s[i] != '}')
                continue;
            if (i + 1 < s.size() && s[i + 1] == '}') {
                ++i;
                continue;
            }
            break;
        }
    }
    // When a brace is never closed, i has reached the end, no ";" is found and the attribute takes
    // the rest of the text.
    const size_t next = s.find(';', std::min(i, s.size()));
    return next == std::string::npos ? s.size() : next;
}

template <typename Visit> void ForEachAttribute(const std::string& s, Visit&& visit)
{
    for (size_t begin = 0; begin < s.size();) {
        const size_t end = AttributeEnd(s, begin);
        const size_t eq = s.find('=', begin);
        // The "=" found may belong to a later attribute, so it counts only when it lies before
        // end; otherwise the whole piece is the key.
        const size_t keyEnd = eq != std::string::npos && eq < end ? eq : end;
        visit(Attribute{begin, end, text::Trim(s.substr(begin, keyEnd - begin))});
        begin = end + 1;
    }
}

bool IsPasswordKey(const std::string& key)
{
    const std::string upper = text::ToUpperAscii(key);
    return upper == "PWD" || upper == "PASSWORD";
}

} // namespace

std::vector<ConnectionAttribute> AttributesOf(const std::string& connectString)
{
    std::vector<ConnectionAttribute> attributes;
    ForEachAttribute(connectString, [&](const Attribute& a) {
        std::string value;
        const size_t eq = connectString.find('=', a.begin);
        if (eq != std::string::npos && eq < a.end)
            value = text::Trim(connectString.substr(eq + 1, a.end - eq - 1));
        // The size test comes first because front and back need a non-empty string, and it makes
        // the two braces separate characters.
        if (value.size() >= 2 && value.front() == '{' && value.back() == '}') {
            std::string inner;
            // The bound leaves out the closing brace and keeps value[i + 1] in range. "{a}}b}"
            // becomes "a}b".
            for (size_t i = 1; i + 1 < value.size(); ++i) {
                inner += value[i];
                if (value[i] == '}' && value[i + 1] == '}')
                    ++i;
            }
            value = std::move(inner);
        }
        attributes.push_back({a.key, std::move(value)});
    });
    return attributes;
}

std::string PasswordKeyOf(const std::string& connectString)
{
    std::string found;
    ForEachAttribute(connectString, [&](const Attribute& a) {
        if (found.empty() && IsPasswordKey(a.key))
            found = a.key;
    });
    return found;
}

std::string WithoutPassword(const std::string& connectString)
{
    std::string kept;
    ForEachAttribute(connectString, [&](const Attribute& a) {
        // Attributes without a key are dropped too, so "DSN=Sales;;PWD={a;b};UID=app" becomes
        // "DSN=Sales;UID=app".
        if (IsPasswordKey(a.key) || a.key.empty())
            return;
        if (!kept.empty())
            kept += ';';
        kept.append(connectString, a.begin, a.end - a.begin);
    });
    return kept;
}

void AppendPassword(std::string& connectString, const std::string& password)
{
    // Each "}" needs one more character. The fixed text, ";", "PWD={" and "}", is at most seven
    // characters, so the 8 reserved for it is enough.
    size_t braces = static_cast<size_t>(std::count(password.begin(), password.end(), '}'));
    // One allocation, so no copy of the password is left behind in freed memory.
    connectString.reserve(connectString.size() + password.size() + braces + 8);
    if (!connectString.empty() && connectString.back() != ';')
        connectString += ';';
    connectString += "PWD={";
    for (char c : password) {
        connectString += c;
        if (c == '}')
            connectString += '}';
    }
    connectString += '}';
}
