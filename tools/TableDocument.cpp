/*
 * Parses a table description from JSON as a stream of events, without building a JSON tree.
 * ParseTableDocument runs the library's SAX parser over the text with a Collector, which writes
 * into the caller's TableDocument. For a value or container start, NextSlot decides from the open
 * frames where it belongs, Mark and ValueSlot record it there, and Open and Close keep the frames
 * in step with the nesting. A value of an unexpected type is not an error here: its type name is
 * recorded, and only text the parser rejects makes the call fail.
 */
#include "TableDocument.h"

#include <nlohmann/json.hpp>

#include <cstring>

// The position of a key is its index in a row's fields, and likewise for the counts below, so
// reordering these lists changes which element a value lands in.
const char* const kRowFieldKeys[kRowFieldCount] = {"name",   "kind",     "sqlType", "cppType",
                                                   "length", "nullable", "scale"};
const char* const kCountFieldKeys[kCountFieldCount] = {"fields", "params", "input",
                                                       "inout",  "output", "returnValue"};

namespace {

using Json = nlohmann::json;

int IndexOf(const std::string& key, const char* const* keys, int count)
{
    for (int i = 0; i < count; ++i)
        if (key == keys[i])
            return i;
    return -1;
}

// Receives the parser's events. The containers the description names are
// kept on a small stack of frames; everything inside a value it does not
// name only moves a depth counter.
class Collector : public nlohmann::json_sax<Json> {
public:
    explicit Collector(TableDocument& document) : m_document(document) {}

    std::string error;

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("boolean"); }
    bool number_integer(number_integer_t value) override
    {
        DocumentValue v;
        v.isInteger = true;
        v.isNegative = value < 0;
        // The subtraction is done unsigned because negating the smallest int64_t would overflow.
        // For -5 the cast gives 2^64 - 5, and 0 minus that wraps to 5.
        v.magnitude =
            v.isNegative ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        v.text = std::to_string(value);
        return Scalar("number", &v);
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        DocumentValue v;
        v.isInteger = true;
        v.magnitude = value;
        v.text = std::to_string(value);
        return Scalar("number", &v);
    }
    // Passes no value, so the slot holds only the type "number", as for 1.5 or an integer too
    // large for 64 bits.
    bool number_float(number_float_t, const string_t&) override { return Scalar("number"); }
    bool string(string_t& value) override
    {
        DocumentValue v;
        v.text = std::move(value);
        return Scalar("string", &v);
    }
    bool binary(binary_t&) override { return Scalar("binary"); }

    bool start_object(std::size_t) override { return Open("object"); }
    bool start_array(std::size_t) override { return Open("array"); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& value) override
    {
        // Keys inside a skipped value are ignored. In {"x": {"rows": []}} the inner "rows" must
        // not replace "x" as the key of the top frame, or its array would be taken for the real
        // one.
        if (m_skipDepth == 0 && !m_frames.empty())
            m_frames.back().key = std::move(value);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        // 406 is a number that overflows a double; the rest is bad JSON.
        error =
            (e.id == 406 ? "a number out of range: " : "malformed JSON: ") + std::string(e.what());
        // Returning false stops the parser, so the error is set once and sax_parse returns false.
        return false;
    }

private:
    enum class Frame { Top, Rows, Row, Counts };
    struct OpenFrame {
        Frame frame;
        std::string key; // the key whose value comes next, in an object
    };
    // Where the next value goes.
    enum class Slot {
        Document,
        Procedure,
        Owner,
        Rows,
        RowElement,
        RowField,
        Counts,
        CountField,
        None
    };

    // Sets field only for RowField and CountField, to -1 when the key is unknown; the other slots
    // do not use it. It changes no state, so Mark must run afterwards to add a new row.
    Slot NextSlot(int& field) const
    {
        if (m_skipDepth != 0)
            return Slot::None;
        if (m_frames.empty())
            return Slot::Document;
        const OpenFrame& top = m_frames.back();
        switch (top.frame) {
        case Frame::Top:
            if (top.key == "procedure")
                return Slot::Procedure;
            if (top.key == "owner")
                return Slot::Owner;
            if (top.key == "rows")
                return Slot::Rows;
            return top.key == "counts" ? Slot::Counts : Slot::None;
        case Frame::Rows:
            // After an element that is no object the rows are refused at
            // that element, so the ones after it are not kept.
            return RowsBroken() ? Slot::None : Slot::RowElement;
        case Frame::Row:
            field = IndexOf(top.key, kRowFieldKeys, kRowFieldCount);
            return field < 0 ? Slot::None : Slot::RowField;
        case Frame::Counts:
            field = IndexOf(top.key, kCountFieldKeys, kCountFieldCount);
            return field < 0 ? Slot::None : Slot::CountField;
        }
        return Slot::None;
    }

    bool RowsBroken() const
    {
        // Looking at the last row is enough: once a non-object is stored, no further element is
        // appended, so it stays last.
        return !m_document.rows.empty() && std::strcmp(m_document.rows.back().type, "object") != 0;
    }

    // The value a scalar or a container start gives its slot.
    DocumentValue* ValueSlot(Slot slot, int field)
    {
        switch (slot) {
        case Slot::Procedure: return &m_document.procedure;
        case Slot::Owner: return &m_document.owner;
        // The open row is the last one, because Mark appends it before its frame is pushed.
        case Slot::RowField: return &m_document.rows.back().fields[field];
        case Slot::CountField: return &m_document.counts[field];
        default: return nullptr;
        }
    }

    // Records the type (and the value) where it belongs; true goes on.
    bool Scalar(const char* type, DocumentValue* value = nullptr)
    {
        int field = -1;
        const Slot slot = NextSlot(field);
        Mark(slot, field, type);
        // A key given twice overwrites its slot, so the last value wins. Without a value the slot
        // is reset, so no text of the earlier one remains.
        if (DocumentValue* target = ValueSlot(slot, field)) {
            if (value != nullptr)
                *target = std::move(*value);
            else
                *target = DocumentValue();
            target->type = type;
        }
        return true;
    }

    // Sets the type of a slot that is a container in the description.
    void Mark(Slot slot, int, const char* type)
    {
        switch (slot) {
        case Slot::Document: m_document.type = type; break;
        case Slot::Rows:
            m_document.rowsType = type;
            // A second "rows" key starts over instead of adding to the first list; the counts
            // below are reset in the same way.
            m_document.rows.clear();
            break;
        case Slot::RowElement:
            m_document.rows.emplace_back();
            m_document.rows.back().type = type;
            break;
        case Slot::Counts:
            m_document.countsType = type;
            for (DocumentValue& count : m_document.counts)
                count = DocumentValue();
            break;
        default: break;
        }
    }

    bool Open(const char* type)
    {
        int field = -1;
        const Slot slot = NextSlot(field);
        Mark(slot, field, type);
        if (DocumentValue* target = ValueSlot(slot, field)) {
            *target = DocumentValue();
            target->type = type;
        }
        // A frame is pushed only when the container has the expected kind. With {"rows": {"a":
        // [1]}} the type "object" is recorded, then the depth goes to 1 and 2 and back to 0, and
        // nothing inside is stored.
        const bool isObject = std::strcmp(type, "object") == 0;
        if (slot == Slot::Document && isObject)
            m_frames.push_back({Frame::Top, {}});
        else if (slot == Slot::Rows && !isObject)
            m_frames.push_back({Frame::Rows, {}});
        else if (slot == Slot::RowElement && isObject)
            m_frames.push_back({Frame::Row, {}});
        else if (slot == Slot::Counts && isObject)
            m_frames.push_back({Frame::Counts, {}});
        else
            ++m_skipDepth;
        return true;
    }

    bool Close()
    {
        // Skipped containers lie inside the frames, so the depth must reach 0 before a frame is
        // popped. Each Open does exactly one push or increment, which one Close undoes.
        if (m_skipDepth != 0)
            --m_skipDepth;
        else if (!m_frames.empty())
            m_frames.pop_back();
        return true;
    }

    TableDocument& m_document;
    std::vector<OpenFrame> m_frames; // at most three deep
    size_t m_skipDepth = 0;
};

} // namespace

// The document is not reset first, and on failure it keeps what was read before the error, so
// callers should pass a fresh one and use it only on true.
bool ParseTableDocument(const std::string& text, TableDocument& document, std::string& error)
{
    Collector collector(document);
    // The final true asks for strict parsing: anything but whitespace after the JSON value is an
    // error.
    if (Json::sax_parse(text, &collector, nlohmann::detail::input_format_t::json, true))
        return true;
    error = collector.error;
    return false;
}
