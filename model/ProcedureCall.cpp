/*
 * Builds the call text from the procedure name, bracketed when needed, and one question mark per
 * marker.
 */
#include "ProcedureCall.h"

namespace {

bool IsPlainNameCharacter(char c)
{
    // Explicit ranges do not depend on the locale; a byte above 0x7F matches none, so its name
    // gets brackets.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '@' || c == '#' || c == '$' || c == '.';
}

} // namespace

std::string QuotedProcedureName(const std::string& procedureName)
{
    bool plain = true;
    // An empty name passes as plain and comes back without brackets.
    for (char c : procedureName)
        plain = plain && IsPlainNameCharacter(c);
    if (plain)
        return procedureName;
    std::string quoted = "[";
    for (char c : procedureName) {
        if (c == ']')
            quoted += ']';
        quoted += c;
    }
    return quoted + "]";
}

std::string ProcedureCallText(const std::string& procedureName, long long markerCount)
{
    const std::string name = QuotedProcedureName(procedureName);
    if (markerCount <= 0)
        return "{CALL " + name + "}";
    // The first marker has no comma, so 3 gives "?,?,?".
    std::string markers = "?";
    for (long long n = 1; n < markerCount; ++n)
        markers += ",?";
    return "{CALL " + name + " (" + markers + ")}";
}
