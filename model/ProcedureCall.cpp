/*
 * Builds the two call texts, the ODBC escape and the plain EXEC, around one name from
 * ProcedureCallName, so both quote it alike. Quoting is decided per name or name part, and
 * brackets appear only where a character needs them. Marker counts of zero or less give a call
 * without parameters.
 */
#include "ProcedureCall.h"

namespace {

bool IsPlainNameCharacter(char c)
{
    // Explicit ASCII ranges keep the locale out of it; a byte above 0x7F is not plain and forces
    // brackets.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '@' || c == '#' || c == '$';
}

std::string Quoted(const std::string& name, bool dotIsPlain)
{
    bool plain = true;
    for (char c : name)
        plain = plain && (IsPlainNameCharacter(c) || (dotIsPlain && c == '.'));
    if (plain)
        return name;
    std::string quoted = "[";
    for (char c : name) {
        if (c == ']')
            quoted += ']';
        quoted += c;
    }
    return quoted + "]";
}

} // namespace

std::string QuotedProcedureName(const std::string& procedureName)
{
    return Quoted(procedureName, true);
}

std::string QuotedNamePart(const std::string& part)
{
    return Quoted(part, false);
}

std::string ProcedureCallName(const ListedProcedure& procedure)
{
    if (!procedure.qualified)
        return QuotedProcedureName(procedure.name);
    return QuotedNamePart(procedure.owner) + "." + QuotedNamePart(procedure.name);
}

std::string ProcedureCallText(const ListedProcedure& procedure, long long markerCount)
{
    const std::string name = ProcedureCallName(procedure);
    if (markerCount <= 0)
        return "{CALL " + name + "}";
    std::string markers = "?";
    for (long long n = 1; n < markerCount; ++n)
        markers += ",?";
    return "{CALL " + name + " (" + markers + ")}";
}

std::string ProcedureExecText(const ListedProcedure& procedure, long long markerCount,
                              bool returnValue)
{
    // The return-value marker is not part of markerCount: a count of 2 with a return value writes
    // three question marks.
    std::string text = returnValue ? "EXEC ? = " : "EXEC ";
    text += ProcedureCallName(procedure);
    for (long long n = 0; n < markerCount; ++n)
        text += n == 0 ? " ?" : ", ?";
    return text;
}
