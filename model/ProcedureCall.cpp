#include "ProcedureCall.h"

std::string ProcedureCallText(const std::string& procedureName, long long markerCount)
{
    const std::string name = procedureName.find(' ') != std::string::npos
                                 ? "[" + procedureName + "]"
                                 : procedureName;
    if (markerCount <= 0)
        return "{CALL " + name + "}";
    std::string markers = "?";
    for (long long n = 1; n < markerCount; ++n)
        markers += ",?";
    return "{CALL " + name + " (" + markers + ")}";
}
