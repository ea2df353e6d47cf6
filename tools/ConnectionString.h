#pragma once
// The attributes of an ODBC connection string ("DSN=Sales;UID=app;PWD={x}"),
// as far as the project file needs them: finding, removing and adding the
// password without ever copying it anywhere else.

#include "Wipe.h"

#include <string>
#include <vector>

// The key of the first password attribute (PWD or PASSWORD, in any letter
// case) as written in the text; empty when there is none.
std::string PasswordKeyOf(const std::string& connectString);

// The text without its password attributes.
std::string WithoutPassword(const std::string& connectString);

// The attributes in order: each key trimmed as written, and its value
// trimmed, a braced value without its braces ("}}" read as "}"). Text
// without "=" gives a key with an empty value.
struct ConnectionAttribute {
    std::string key;
    std::string value;
};
std::vector<ConnectionAttribute> AttributesOf(const std::string& connectString);

// Appends ";PWD={password}" to connectString, doubling every "}" of the
// password as a braced value needs.
void AppendPassword(std::string& connectString, const std::string& password);
