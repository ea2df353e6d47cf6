#pragma once
// The parts of a table description that the reader looks at, collected in
// one streaming pass over the JSON text: no document tree is built, so the
// memory a file costs is about the table it describes, whatever else the
// file holds. Values the description does not name are skipped unread.

#include <cstdint>
#include <string>
#include <vector>

// One value where the description expects a text or a number: its JSON
// type name ("string", "number", "object" ...; null when absent), and the
// value itself for a string or an integer.
struct DocumentValue {
    const char* type = nullptr;
    std::string text;       // a string's text; an integer in decimal
    bool isInteger = false; // a number without fraction or exponent
    bool isNegative = false;
    uint64_t magnitude = 0; // of an integer
};

// The JSON keys of a row's cells, in cell order, then "scale".
inline constexpr int kRowFieldCount = 7;
extern const char* const kRowFieldKeys[kRowFieldCount];
// The keys of "counts", in the order they are read.
inline constexpr int kCountFieldCount = 6;
extern const char* const kCountFieldKeys[kCountFieldCount];

struct DocumentRow {
    const char* type = nullptr; // the element's type; only an "object" has fields
    DocumentValue fields[kRowFieldCount];
};

struct TableDocument {
    const char* type = nullptr; // of the whole document
    DocumentValue procedure;
    DocumentValue owner;            // absent (type null) for a procedure shown without owner
    const char* rowsType = nullptr; // null: no "rows"
    std::vector<DocumentRow> rows;
    const char* countsType = nullptr; // null: no "counts"
    DocumentValue counts[kCountFieldCount];
};

// Parses the text (strictly: nothing but white space may follow the value).
// False with a one-line message ("malformed JSON: ..." or "a number out of
// range: ...") when the text is no JSON or holds a number too large for a
// double. A repeated key's last value wins.
// Throws std::bad_alloc only.
bool ParseTableDocument(const std::string& text, TableDocument& document, std::string& error);
