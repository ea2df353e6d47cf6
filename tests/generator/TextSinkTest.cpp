// The sink the writers append to: every kind of part at every length its
// copy takes a different way for, line feeds anywhere in it, growth past
// the first room, and an output file whose sections are longer than its
// buffer.

#include "ClassWriters.h"
#include "GeneratorNames.h"
#include "GeneratorTestSupport.h"
#include "HeaderWriter.h"
#include "ImplementationWriter.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The rule itself: each "\n" becomes CR LF, nothing else changes.
std::string Stored(const std::string& text)
{
    std::string stored;
    for (char c : text) {
        if (c == '\n')
            stored += '\r';
        stored += c;
    }
    return stored;
}

TEST(TextSink, TextsOfEveryLengthWithLineFeedsAnywhere)
{
    // Lengths around the short copies (3, 4, 8, 16) and the 16-byte blocks
    // of the long one, a line feed first, inside, last or nowhere.
    for (size_t length = 0; length <= 40; ++length) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += static_cast<char>('a' + i % 26);
        std::vector<std::string> cases = {text};
        for (size_t at : {size_t{0}, length / 2, length - 1})
            if (at < length) {
                std::string withLineFeed = text;
                withLineFeed[at] = '\n';
                cases.push_back(withLineFeed);
            }
        for (const std::string& c : cases) {
            StringSink sink;
            sink.Write("<", c, std::string_view(c), Verbatim{text}, ">");
            EXPECT_EQ(sink.Text(), "<" + Stored(c) + Stored(c) + text + ">") << length;
        }
    }
}

TEST(TextSink, LiteralsNumbersAndStems)
{
    StringSink sink;
    sink.Write("\n", "a\nb\nc\n", "", "\t= ", Decimal{0}, ",", Decimal{-1}, ",", Decimal{INT32_MIN},
               ",", Decimal{INT32_MAX}, ";");
    // A stem longer than the part a stem keeps made in advance.
    const std::string longName = "@" + std::string(20, 'a') + " " + std::string(20, 'b') + "\t";
    sink.Write(" m_", MemberStem(longName), " m_", MemberStem("@id"), " m_", MemberStem(""), ".");
    const std::string stem = std::string(20, 'a') + "_" + std::string(20, 'b');
    EXPECT_EQ(sink.Text(),
              "\r\na\r\nb\r\nc\r\n\t= 0,-1,-2147483648,2147483647; m_" + stem + " m_id m_.");

    // Stems of every length a stem is made in blocks for, each byte class
    // at every place.
    const std::string bytes = "aZ0_ .$@\x80\xff";
    const std::string made = "aZ0___XXXX";
    for (size_t length = 1; length <= 40; ++length) {
        std::string name = "x", expected = "x";
        for (size_t i = 1; i < length; ++i) {
            name += bytes[(i * 7) % bytes.size()];
            expected += made[(i * 7) % bytes.size()];
        }
        name += "y";
        expected += "y";
        EXPECT_EQ(MakeMemberStem(name), expected) << length;
    }
}

TEST(TextSink, GrowsPastItsRoomKeepingWhatItHolds)
{
    std::string expected;
    StringSink sink;
    std::string piece = "0123456\n";
    for (int i = 0; i < 20000; ++i) {
        sink.Write(piece);
        expected += Stored(piece);
    }
    const std::string big(300000, 'x'); // one part longer than all the room so far
    sink.Write(big, "\n");
    expected += big + "\r\n";
    EXPECT_EQ(sink.Text(), expected);
}

// Sections far longer than the output file's buffer go to the file as
// they are; the file holds exactly the text written to memory.
TEST(TextSink, LongSectionsReachTheFileUnchanged)
{
    ProcedureColumnTable table;
    for (int i = 0; i < 8000; ++i)
        AddRows(table, {{"column number", "Result_Col", "CString", "SQL_VARCHAR", "40"},
                        {"@in", "Param_Input", "long"},
                        {"@out", "Param_Output", "double"}});
    TempDir dir;
    const GenerationRequest request = RequestFor(table, "CLong", "Long.cpp", dir.Path());
    ScriptedUser user;
    WriterContext context{table, "Long_Get", user, kOrdersGuid};
    ASSERT_TRUE(WriteImplementationFile(request, context).written);
    ASSERT_TRUE(WriteHeaderFile(request, context).written);

    StringSink implementation;
    WriteImplementationText(request, table, "Long_Get", implementation);
    StringSink header;
    WriteHeaderText(request, table, GuidSuffixFor(kOrdersGuid), header);
    EXPECT_GT(implementation.Stored().size(), size_t{1} << 20);
    EXPECT_TRUE(ReadBytes(dir / "Long.cpp") == implementation.Text());
    EXPECT_TRUE(ReadBytes(dir / "Long.h") == header.Text());
}

} // namespace
