// The sink the writers append to: every kind of part, line feeds anywhere
// in it, names escaped inside literals, a text that keeps growing, and
// texts of more than a megabyte reaching the file unchanged.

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

TEST(TextSink, LineFeedsAnywhereInEveryKindOfText)
{
    const std::string texts[] = {
        "", "a", "\n", "\n\n", "ab\ncd", "\nlead", "tail\n", std::string("nul\0\nin", 8), "\r\n"};
    for (const std::string& text : texts) {
        TextSink sink;
        sink.Write("<", text, std::string_view(text), ">");
        EXPECT_EQ(sink.Text(), "<" + Stored(text) + Stored(text) + ">") << text;
    }
}

TEST(TextSink, NumbersAndStems)
{
    TextSink sink;
    sink.Write("\n", "a\nb\nc\n", "", "\t= ", Decimal{0}, ",", Decimal{-1}, ",", Decimal{INT32_MIN},
               ",", Decimal{INT32_MAX}, ";");
    EXPECT_EQ(sink.Text(), "\r\na\r\nb\r\nc\r\n\t= 0,-1,-2147483648,2147483647;");

    // Stems of many lengths, each byte class at every place.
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

// Inside a literal a name keeps every byte it can keep: the backslash and
// the double quote get a backslash, control bytes and DEL an octal escape,
// and nothing there is a line end.
TEST(TextSink, EscapedTextsStayOneLiteral)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain name_1 @x $y #z .w", "plain name_1 @x $y #z .w"},
        {"a\"b", "a\\\"b"},
        {"a\\b", "a\\\\b"},
        {"\\\"", "\\\\\\\""},
        {"line\nfeed", "line\\012feed"},
        {std::string("nul\0byte", 8), "nul\\000byte"},
        {"\t\r\x1f\x7f", "\\011\\015\\037\\177"},
        {"caf\xC3\xA9 \x80\xff", "caf\xC3\xA9 \x80\xff"},
        {"{? = CALL a (?,?)}", "{? = CALL a (?,?)}"},
        {"]}'%;", "]}'%;"},
    };
    for (const auto& [name, escaped] : cases) {
        TextSink sink;
        sink.Write("\"", Escaped{name}, "\"\n");
        EXPECT_EQ(sink.Text(), "\"" + escaped + "\"\r\n") << name;
    }
}

TEST(TextSink, GrowsPastItsRoomKeepingWhatItHolds)
{
    std::string expected;
    TextSink sink;
    std::string piece = "0123456\n";
    for (int i = 0; i < 20000; ++i) {
        sink.Write(piece);
        expected += Stored(piece);
    }
    const std::string big(300000, 'x'); // one part longer than all the text so far
    sink.Write(big, "\n");
    expected += big + "\r\n";
    EXPECT_EQ(sink.Text(), expected);
}

// A class whose text is more than a megabyte: the files hold exactly the
// text the sink keeps in memory.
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

    const std::string implementation = ImplementationText(request, table, "Long_Get");
    const std::string header = HeaderText(request, table, GuidSuffixFor(kOrdersGuid));
    EXPECT_GT(implementation.size(), size_t{1} << 20);
    EXPECT_TRUE(ReadBytes(dir / "Long.cpp") == implementation);
    EXPECT_TRUE(ReadBytes(dir / "Long.h") == header);
}

} // namespace
