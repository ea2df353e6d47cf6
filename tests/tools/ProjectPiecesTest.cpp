// The pieces of the project commands that need no data source: reading and
// checking a project file, connection-string passwords, class names for new
// projects, and the unified diff of --check.

#include "ConnectionString.h"
#include "FileText.h"
#include "GenOptions.h"
#include "GeneratorTestSupport.h"
#include "ProcedureColumnTable.h"
#include "ProjectFile.h"
#include "ProjectNames.h"
#include "TableJson.h"
#include "TextUtil.h"
#include "UnifiedDiff.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Parses a project text that must be accepted, with base as the directory its "folder" is resolved
// against. The check is an EXPECT because gtest's ASSERT macros work only in functions returning
// void, so after a refusal the caller still goes on with whatever the project holds.
Project Read(const std::string& json, const std::string& base = "proj")
{
    Project project;
    std::string error;
    EXPECT_TRUE(ReadProjectText(json, base, project, error)) << error;
    return project;
}

// Where valid UTF-8 ends: the first byte of a sequence that is cut short,
// overlong, a surrogate or above U+10FFFF.
TEST(InputText, FindsTheFirstByteThatIsNotUtf8)
{
    // Each number is the length of the longest valid prefix, which is also the offset of the first
    // wrong byte. The third text is valid to its end: 5 bytes for the word, 3 for the euro sign, 4
    // for U+1F600, 4 for U+10FFFF and 3 spaces make 19. A broken sequence counts from its lead
    // byte, so "a\xE2\x82" gives 1 and not 3.
    const std::pair<std::string, size_t> cases[] = {
        {"", 0},
        {"plain", 5},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", 19},
        {"a\xC3", 1},             // cut short
        {"a\xC3(", 1},            // not a continuation byte
        {"a\xC0\xAF", 1},         // overlong "/"
        {"a\xE0\x80\xAF", 1},     // overlong, three bytes
        {"a\xF0\x80\x80\xAF", 1}, // overlong, four bytes
        {"a\xED\xA0\x80", 1},     // a surrogate
        {"a\xF4\x90\x80\x80", 1}, // above U+10FFFF
        {"a\xF5\x80\x80\x80", 1},
        {"ab\x80", 2}, // a lone continuation byte
        {"a\xE2\x82", 1},
        {"a\xE2\x82(", 1},     // a third byte that is no continuation
        {"a\xF0\x9F\x98(", 1}, // a fourth byte that is no continuation
    };
    for (const auto& [text, valid] : cases) {
        // The loop variable has the same name as the namespace; this compiles because a name
        // before :: is looked up among namespaces and types only.
        EXPECT_EQ(text::ValidUtf8Prefix(text), valid) << text;
        // A text is valid just when its valid prefix is the whole of it, which makes the empty
        // text valid (0 == 0).
        EXPECT_EQ(text::IsValidUtf8(text), valid == text.size()) << text;
    }
    EXPECT_EQ(JsonTextProblem("{}"), "");
    EXPECT_EQ(JsonTextProblem("{}\xFF\0"), "not UTF-8 text: a wrong byte at offset 2");
    // The explicit length of 4 keeps the NUL and the \xFF behind it; a string made from the
    // literal alone would end after "{}". The NUL at offset 2 comes before the wrong byte at
    // offset 3, and it is the one reported.
    EXPECT_EQ(JsonTextProblem(std::string("{}\0\xFF", 4)), "a NUL byte at offset 2");
}

// A table file's length goes into the generated code as it stands: only a
// decimal of 32 bits is taken, as the catalog gives one.
TEST(TableCells, ALengthIsTakenOnlyAsADecimalOf32Bits)
{
    // Both ends of the signed 32-bit range are taken and the next number beyond either end is
    // refused. The whole cell must be the number: a trailing letter, an exponent, a lone minus
    // sign or a leading space refuses it.
    const std::pair<const char*, bool> lengths[] = {
        {"4", true},           {"-2147483648", true},  {"2147483647", true},
        {"2147483648", false}, {"-2147483649", false}, {"4x", false},
        {"1e3", false},        {"-", false},           {" 4", false},
    };
    for (const auto& [length, taken] : lengths) {
        // The length is put in as a JSON string, so the text stays well-formed JSON for all the
        // cases and the rest of the row never changes. Only the length can therefore decide
        // whether the table is taken.
        const std::string json = std::string(R"({"procedure": "p", "rows": [{"name": "a",
            "kind": "Result_Col", "sqlType": "SQL_VARCHAR", "cppType": "CString", "length": ")") +
                                 length + R"(", "nullable": "", "scale": 0}]})";
        ProcedureColumnTable table;
        std::string error;
        EXPECT_EQ(ReadTableJsonText(json, table, error), taken) << length << ": " << error;
    }
}

// The counterpart of Read for texts that must be refused. It also requires that no class is left
// in the project, even where an earlier class of the same file was good, as when classes[1] holds
// the unknown key "exec". The message is returned for the caller to search.
std::string ErrorOf(const std::string& json)
{
    Project project;
    std::string error;
    EXPECT_FALSE(ReadProjectText(json, "proj", project, error)) << json;
    EXPECT_TRUE(project.classes.empty());
    return error;
}

// GNU diff's hunks for the same two texts, its two header lines left out.
std::string SystemDiffHunks(const std::string& oldText, const std::string& newText)
{
    // The folder lives until the function returns, which is after pclose has waited for diff, so
    // the two files are there for as long as diff reads them.
    TempDir dir;
    WriteBytes(dir / "old", oldText);
    WriteBytes(dir / "new", newText);
    std::string out;
    // The / operator of TempDir binds tighter than +, so each path is complete before it is joined
    // into the command. The single quotes keep a path with spaces as one argument. If the pipe
    // can't be opened the result is empty, which the comparison in the caller then shows as a
    // difference.
    if (std::FILE* pipe =
            popen(("diff -u '" + dir / "old" + "' '" + dir / "new" + "'").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        // The exit status is not looked at: diff returns 1 when the files differ, which is the
        // expected outcome here.
        pclose(pipe);
    }
    // The header lines hold the temporary paths and file times, which can't match the names given
    // to UnifiedDiff. Each pass erases up to and including the first line end. Should there be
    // none, npos + 1 wraps to 0 and nothing is erased.
    for (int line = 0; line < 2 && !out.empty(); ++line)
        out.erase(0, out.find('\n') + 1);
    return out;
}

} // namespace

// Goes from a file with most keys given to files with few, so that each value is seen coming from
// the class, from the project or from the built-in default, in that order of precedence.
TEST(ProjectFile, ReadsClassesWithTheirDefaults)
{
    const Project p = Read(R"({"dataSource": "DSN=Sales;UID=app", "folder": "src/db",
        "execute": true, "classes": [
          {"procedure": "sp_orders", "class": "COrders", "file": "Orders.cxx", "execute": false},
          {"procedure": "sp with space", "class": "CWithSpace"},
          {"procedure": "sp_x", "class": "Xy", "execute": true}]})");
    EXPECT_EQ(p.dataSource, "DSN=Sales;UID=app");
    EXPECT_EQ(p.directory, "proj/src/db");
    ASSERT_EQ(p.classes.size(), 3u);
    EXPECT_EQ(p.classes[0].fileName, "Orders.cxx");
    EXPECT_FALSE(p.classes[0].execute) << "the class's own value wins";
    EXPECT_EQ(p.classes[1].fileName, "WithSpace.cpp") << "the dialog's rule";
    EXPECT_TRUE(p.classes[1].execute) << "the project's value";
    // The default file name drops the leading C of the class name, as CWithSpace shows; Xy has
    // none, so its whole name is used.
    EXPECT_EQ(p.classes[2].fileName, "Xy.cpp");

    EXPECT_FALSE(Read(R"({"dataSource": "DSN=S", "folder": ".", "classes": [
        {"procedure": "p", "class": "CP"}]})")
                     .classes[0]
                     .execute)
        << "false by default";

    // "describe": "first" unless "run", the class's value over the
    // project's; "values" per class, numbers as written.
    const Project d = Read(R"({"dataSource": "DSN=S", "folder": ".", "describe": "run",
        "classes": [{"procedure": "p", "class": "CP"},
                    {"procedure": "q", "class": "CQ", "describe": "first",
                     "values": {"@region": "EU", "@n": 5, "@f": -1.5}}]})");
    EXPECT_TRUE(d.run);
    EXPECT_TRUE(d.classes[0].run);
    EXPECT_TRUE(d.classes[0].values.empty());
    EXPECT_FALSE(d.classes[1].run);
    EXPECT_EQ(d.classes[1].values, (TrialValues{{"@region", "EU"}, {"@n", "5"}, {"@f", "-1.5"}}));
    EXPECT_FALSE(Read(R"({"dataSource": "DSN=S", "folder": ".", "classes": [
        {"procedure": "p", "class": "CP"}]})")
                     .classes[0]
                     .run)
        << "described first by default";

    // "." gives the base itself and a leading "./" is dropped. A base of "." adds nothing, an
    // absolute folder replaces the base, and a base of "/" gets no second slash. ".." is kept as
    // written, so "../gen" in "a/b" is "a/b/../gen" and not "a/gen".
    const struct {
        const char* folder;
        const char* base;
        const char* directory;
    } resolved[] = {
        {".", "proj", "proj"}, {"./gen", "proj", "proj/gen"},
        {"gen", ".", "gen"},   {"/abs/gen", "proj", "/abs/gen"},
        {"gen", "/", "/gen"},  {"../gen", "a/b", "a/b/../gen"},
    };
    for (const auto& r : resolved) {
        const std::string json = std::string(R"({"dataSource": "DSN=S", "folder": ")") + r.folder +
                                 R"(", "classes": []})";
        EXPECT_EQ(Read(json, r.base).directory, r.directory) << r.folder << " in " << r.base;
    }
}

TEST(ProjectFile, RefusesWrongFilesNamingTheKey)
{
    // Each pair is a project text and a part of the message it must give. Messages name the key by
    // its path, with classes counted from 0. Two classes clash by header as well as by source
    // file: CP defaults to P.cpp, and the other class's P.cxx differs from that, yet both would
    // write P.h. Password keys are found in any letter case and with spaces around them, and are
    // named as the file spells them.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"dataSource": "DSN=S", "folder": "."})", "\"classes\": missing"},
        {R"({"folder": ".", "classes": []})", "\"dataSource\": missing"},
        {R"({"dataSource": "DSN=S", "classes": []})", "\"folder\": missing"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [], "colour": 1})",
         "\"colour\": unknown key"},
        {R"({"dataSource": 5, "folder": ".", "classes": []})",
         "\"dataSource\": expected a string, found number"},
        {R"({"dataSource": "DSN=S", "folder": "", "classes": []})", "\"folder\": may not be empty"},
        {R"({"dataSource": "DSN=S", "folder": ".", "execute": "yes", "classes": []})",
         "\"execute\": expected true or false, found string"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": {}})",
         "\"classes\": expected an array, found object"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": ["p"]})",
         "classes[0]: expected an object, found string"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [{"class": "CP"}]})",
         "classes[0].\"procedure\": missing"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [{"procedure": "p"}]})",
         "classes[0].\"class\": missing"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [{"procedure": "p", "class": "CP"},
            {"procedure": "q", "class": "CQ", "exec": true}]})",
         "classes[1].\"exec\": unknown key"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [
            {"procedure": "p", "class": "CP", "execute": 1}]})",
         "classes[0].\"execute\": expected true or false, found number"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [{"procedure": "p", "class": "C-P"}]})",
         "classes[0].\"class\": Invalid symbol specified. C-P"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [
            {"procedure": "p", "class": "CP", "file": "../P.cpp"}]})",
         "classes[0].\"file\": a file name without a folder is expected"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [{"procedure": "p", "class": "CP"},
            {"procedure": "q", "class": "CQ", "file": "P.cxx"}]})",
         "classes[1].\"file\": P.h is also written by classes[0]"},
        {R"({"dataSource": "DSN=S;PWD=Secret-7", "folder": ".", "classes": []})",
         "\"dataSource\": holds a password (PWD)"},
        {R"({"dataSource": "DSN=S; password = {a;b}", "folder": ".", "classes": []})",
         "\"dataSource\": holds a password (password)"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [)", "malformed JSON"},
        // Only what names a configured data source or driver.
        {R"({"dataSource": "DRIVER=/tmp/x.so;SERVER=h", "folder": ".", "classes": []})",
         "\"dataSource\": DRIVER given as a path is not taken"},
        {R"({"dataSource": "driver = {C:\\x\\y.dll}", "folder": ".", "classes": []})",
         "\"dataSource\": driver given as a path is not taken"},
        {R"({"dataSource": "DSN=S;SaveFile=/tmp/out.dsn", "folder": ".", "classes": []})",
         "\"dataSource\": SaveFile is not taken in a project file"},
        {R"({"dataSource": "FILEDSN=x.dsn", "folder": ".", "classes": []})",
         "\"dataSource\": FILEDSN is not taken in a project file"},
        {R"({"dataSource": "DSN=S", "folder": ".", "execute": 1e999, "classes": []})",
         "\"execute\": a number out of range"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [{"procedure": "p", "class": "CP",
            "x": [-1e400]}]})",
         "\"x\": a number out of range"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [{"procedure": "p", "class": "C\nP"}]})",
         "classes[0].\"class\": Invalid symbol specified. C\\nP"},
        {R"({"dataSource": "DSN=S", "folder": ".", "include": "p_*", "classes": []})",
         "\"include\": expected an array of name patterns, found string"},
        {R"({"dataSource": "DSN=S", "folder": ".", "exclude": ["p_*", 3], "classes": []})",
         "\"exclude\": expected a string, found number"},
        {R"({"dataSource": "DSN=S", "folder": ".", "include": [""], "classes": []})",
         "\"include\": may not be empty"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [], "a\r\u0001\\": 1})",
         "\"a\\r\\x01\\\\\": unknown key"},
        {R"({"dataSource": "DSN=S", "folder": ".", "describe": "never", "classes": []})",
         "\"describe\": expected \"first\" or \"run\", found \"never\""},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [
            {"procedure": "p", "class": "CP", "describe": true}]})",
         "classes[0].\"describe\": expected \"first\" or \"run\", found true"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [
            {"procedure": "p", "class": "CP", "values": ["EU"]}]})",
         "classes[0].\"values\": expected an object, found array"},
        {R"({"dataSource": "DSN=S", "folder": ".", "classes": [
            {"procedure": "p", "class": "CP", "values": {"@on": true}}]})",
         "classes[0].\"values\".\"@on\": expected a string or a number, found boolean"},
        {R"({"dataSource": "DSN=S", "folder": ".", "values": {}, "classes": []})",
         "\"values\": unknown key"},
    };
    for (const auto& [json, problem] : cases) {
        const std::string error = ErrorOf(json);
        EXPECT_NE(error.find(problem), std::string::npos) << error;
        // One of the texts carries this password. The message may name the key that holds it but
        // must not repeat the value.
        EXPECT_EQ(error.find("Secret-7"), std::string::npos) << error;
        // A message stays on one line even when it quotes a key or class name with line breaks in
        // it. The JSON text "C\nP" decodes to a name with a real line break, which the message
        // shows as a backslash and an n.
        EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
    }
}

TEST(ProjectFile, TakesADataSourceOrADriverByName)
{
    // The accepted side of the driver rules in the test above. A slash matters only in the value
    // that names the driver, so the one in DESCRIPTION={a/b} is no reason to refuse.
    for (const char* dataSource : {"DSN=Sales;UID=app", "DRIVER={MariaDB ODBC 3.1 Driver};SERVER=h",
                                   "Driver=FreeTDS", "DSN=S;DESCRIPTION={a/b}"}) {
        const std::string json =
            std::string(R"({"dataSource": ")") + dataSource + R"(", "folder": ".", "classes": []})";
        EXPECT_EQ(Read(json).dataSource, dataSource);
    }
    // Semicolons split the text only outside braces, and spaces around keys and values are
    // dropped. Inside braces "}}" stands for one "}", so {a}}b; c} is the single value "a}b; c".
    // An attribute without "=" has an empty value, and the semicolon at the end starts no fourth
    // attribute.
    const std::vector<ConnectionAttribute> attributes =
        AttributesOf(" DSN = S ;Driver={a}}b; c};x;");
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[0].key, "DSN");
    EXPECT_EQ(attributes[0].value, "S");
    EXPECT_EQ(attributes[1].key, "Driver");
    EXPECT_EQ(attributes[1].value, "a}b; c");
    EXPECT_EQ(attributes[2].key, "x");
    EXPECT_EQ(attributes[2].value, "");
}

TEST(ProjectFile, AWrittenProjectReadsBackAsTheSameClasses)
{
    Project p;
    p.dataSource = "DSN=Sales";
    p.folder = ".";
    // Several of these names become the same identifier once cleaned. Reading refuses two classes
    // that write the same header, so the round trip succeeds only if the file names were made
    // distinct as well as the class names.
    p.classes =
        ClassesForProcedures({"sp_orders", "sp orders", "sp-orders", "sp_orders_2", "x.y;1", "Cx"});
    const std::string written = WriteProjectText(p);
    const Project back = Read(written, ".");
    ASSERT_EQ(back.classes.size(), p.classes.size());
    for (size_t i = 0; i < p.classes.size(); ++i) {
        EXPECT_EQ(back.classes[i].procedure, p.classes[i].procedure);
        EXPECT_EQ(back.classes[i].className, p.classes[i].className);
        EXPECT_EQ(back.classes[i].fileName, p.classes[i].fileName);
    }
    // 0xE9 starts a three-byte sequence that is cut short here. A project file must be UTF-8, so
    // such a name could not be read back from one; the same letter in its two-byte form can.
    EXPECT_FALSE(IsWritableName("caf\xE9")) << "not UTF-8";
    EXPECT_TRUE(IsWritableName("caf\xC3\xA9"));
}

// The procedures that --check reports as new and --update-project adds.
TEST(ProjectNames, NewProceduresMatchAnIncludeNoExcludeAndHaveNoClass)
{
    Project p = Read(R"({"dataSource": "DSN=S", "folder": ".", "include": ["p_*", "r?"],
        "exclude": ["p_x*"], "classes": [{"procedure": "p_b", "class": "CB"}]})");
    EXPECT_EQ(p.include, (std::vector<std::string>{"p_*", "r?"}));
    // Of these, p_b has a class already, q_c matches no include pattern, the second p_a is a
    // repeat, p_xyz is excluded by "p_x*", the name with \xE9 is not UTF-8, and P_A differs in
    // letter case. That leaves p_a and r1.
    const std::vector<std::string> listed = {"p_a",   "p_b", "q_c",       "p_a",
                                             "p_xyz", "r1",  "p_caf\xE9", "P_A"};
    EXPECT_EQ(NewProcedures(p, listed), (std::vector<std::string>{"p_a", "r1"}))
        << "in listing order, once, letter case counting, UTF-8 only";
    // An empty include list selects nothing, although an empty pattern given to MatchesPattern
    // matches a name. The exclude list is still set here and makes no difference.
    p.include.clear();
    EXPECT_TRUE(NewProcedures(p, listed).empty()) << "nothing is new without \"include\"";
}

TEST(ProjectNames, AddedClassesTakeNoNameOrFileOfTheExistingOnes)
{
    const Project p = Read(R"({"dataSource": "DSN=S", "folder": ".", "classes": [
        {"procedure": "p_a", "class": "Cp_a"},
        {"procedure": "other", "class": "COther", "file": "p_b.cpp"},
        {"procedure": "third", "class": "CThird", "file": "T.cpp"}]})");
    // The second argument holds the classes whose names and files are taken; the result holds only
    // the new ones. A clash in either the class name or the file moves both to the next suffix:
    // Cp_b is free, but p_b.cpp belongs to COther, so the class becomes Cp_b_2.
    const std::vector<ProjectClass> added = ClassesForProcedures({"p_a", "p_b", "T"}, p.classes);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].className, "Cp_a_2") << "the class name is taken";
    EXPECT_EQ(added[0].fileName, "p_a_2.cpp");
    EXPECT_EQ(added[1].className, "Cp_b_2") << "p_b.cpp is another class's file";
    EXPECT_EQ(added[2].className, "CT_2") << "T.h is another class's header";
}

TEST(ProjectFile, AnEditedProjectKeepsEveryOtherKeyAndClass)
{
    const std::string text = R"({"dataSource": "DSN=S", "folder": "src", "execute": true,
        "include": ["p_*"], "classes": [
        {"procedure": "p_a", "class": "CA", "execute": false},
        {"procedure": "p_gone", "class": "CGone"},
        {"procedure": "p_c", "class": "CC", "file": "Cee.cpp"}]})";
    // Only the three names matter here. Whether the new class executes is read back from the
    // project's own "execute" key.
    ProjectClass added;
    added.procedure = "p_new";
    added.className = "Cp_new";
    added.fileName = "p_new.cpp";
    std::string edited, error;
    // The first list holds positions in the "classes" array of the text, the second the classes to
    // append. Removing position 1 takes out p_gone, so p_c moves up to position 1 and p_new
    // follows at position 2.
    ASSERT_TRUE(EditProjectText(text, {1}, {added}, edited, error)) << error;
    const Project p = Read(edited);
    EXPECT_EQ(p.folder, "src");
    EXPECT_TRUE(p.execute);
    EXPECT_EQ(p.include, (std::vector<std::string>{"p_*"}));
    ASSERT_EQ(p.classes.size(), 3u);
    EXPECT_EQ(p.classes[0].procedure, "p_a");
    EXPECT_FALSE(p.classes[0].execute) << "the class's own key stays";
    // The explicit file name came along with its class; the default for CC would have been another
    // one.
    EXPECT_EQ(p.classes[1].fileName, "Cee.cpp");
    EXPECT_EQ(p.classes[2].procedure, "p_new");
    EXPECT_TRUE(p.classes[2].execute) << "a new class follows the project's \"execute\"";
    EXPECT_FALSE(EditProjectText("{", {}, {}, edited, error));

    // Several classes removed, given in the order they stand: each goes,
    // none in its place.
    ASSERT_TRUE(EditProjectText(text, {0, 1}, {}, edited, error)) << error;
    const Project left = Read(edited);
    ASSERT_EQ(left.classes.size(), 1u);
    // Positions refer to the array as it stood before the edit. Taken one after the other,
    // removing 0 and then 1 would delete p_a and p_c and leave p_gone.
    EXPECT_EQ(left.classes[0].procedure, "p_c");
}

TEST(ProjectNames, ClassNamesAreIdentifiersAndUnique)
{
    const std::vector<ProjectClass> classes = ClassesForProcedures(
        {"sp_orders", "sp orders", "sp-orders", "sp_orders_2", "x.y;1", "Cx", "caf\xC3\xA9"});
    // A class name is C plus the procedure name with an underscore for each byte that can't stand
    // in an identifier, so the two bytes of the accented letter give two underscores. Names are
    // given out in list order: "sp orders" takes Csp_orders_2 first, so the procedure really
    // called sp_orders_2 finds it used and becomes Csp_orders_2_2. The file name carries the same
    // suffix.
    const std::pair<const char*, const char*> expected[] = {
        {"Csp_orders", "sp_orders.cpp"},
        {"Csp_orders_2", "sp_orders_2.cpp"},
        {"Csp_orders_3", "sp_orders_3.cpp"},
        {"Csp_orders_2_2", "sp_orders_2_2.cpp"},
        {"Cx_y_1", "x_y_1.cpp"},
        {"CCx", "Cx.cpp"},
        {"Ccaf__", "caf__.cpp"},
    };
    // This must be an ASSERT, since the loop below indexes expected by the positions of classes
    // and would run past its end if there were more of them.
    ASSERT_EQ(classes.size(), std::size(expected));
    for (size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i].className, expected[i].first) << classes[i].procedure;
        EXPECT_EQ(classes[i].fileName, expected[i].second) << classes[i].procedure;
    }

    // The patterns are shell-like: * for a run of characters, ? for one, brackets for a choice.
    // Letter case counts, and an empty pattern matches.
    const std::tuple<const char*, const char*, bool> patterns[] = {
        {"sp_orders", "", true},      {"sp_orders", "sp_*", true},
        {"xp_orders", "sp_*", false}, {"sp_orders", "SP_*", false},
        {"sp1", "sp?", true},         {"sp_a", "sp_[ab]", true},
        {"sp_c", "sp_[ab]", false},   {"sp with space", "*with*", true},
    };
    for (const auto& [name, pattern, matches] : patterns)
        EXPECT_EQ(MatchesPattern(name, pattern), matches) << name << " ~ " << pattern;
}

TEST(ConnectionString, FindsRemovesAndAddsThePassword)
{
    // Each row holds the text, the password key as spelled in it (empty if none) and the text
    // without that attribute. In the fourth row the braced value runs on to the last brace, past
    // both the semicolon and the doubled brace, so it goes as a whole. "PWD=" inside another
    // attribute's braces is not a key, and neither is PWDX. A semicolon at the end is not kept.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"DSN=Sales;UID=app", "", "DSN=Sales;UID=app"},
        {"DSN=Sales;PWD=x;UID=app", "PWD", "DSN=Sales;UID=app"},
        {"DSN=Sales; Pwd = x ", "Pwd", "DSN=Sales"},
        {"PASSWORD={a;PWD=b}}c};DSN=Sales", "PASSWORD", "DSN=Sales"},
        {"DSN=Sales;Description={no PWD=here};", "", "DSN=Sales;Description={no PWD=here}"},
        {"DSN=Sales;PWDX=1", "", "DSN=Sales;PWDX=1"},
    };
    for (const auto& [text, key, without] : cases) {
        EXPECT_EQ(PasswordKeyOf(text), key) << text;
        EXPECT_EQ(WithoutPassword(text), without) << text;
    }

    std::string s = "DSN=Sales";
    // The value is put in braces, since its semicolon would otherwise end the attribute, and its
    // "}" is doubled, since a single one would close the braces.
    AppendPassword(s, "p;w}d");
    EXPECT_EQ(s, "DSN=Sales;PWD={p;w}}d}");
    EXPECT_EQ(WithoutPassword(s), "DSN=Sales") << "the braced value is one attribute";
    // A text that already ends in a semicolon gets no second one. The braces are added even for a
    // value that doesn't need them.
    std::string ended = "DSN=Sales;";
    AppendPassword(ended, "x");
    EXPECT_EQ(ended, "DSN=Sales;PWD={x}");
}

TEST(UnifiedDiff, HunksAreTheOnesGnuDiffPrints)
{
    std::string numbered;
    for (int i = 1; i <= 30; ++i)
        numbered += "line " + std::to_string(i) + "\n";
    auto changed = [&](std::initializer_list<std::pair<const char*, const char*>> edits) {
        std::string text = numbered;
        for (const auto& [from, to] : edits)
            text.replace(text.find(from), std::string(from).size(), to);
        return text;
    };
    const std::pair<std::string, const char*> cases[] = {
        {changed({{"line 15\n", "line fifteen\n"}}), "one changed line"},
        {changed({{"line 1\n", ""}}), "the first line removed"},
        {changed({{"line 30\n", "line 30\nline 31\n"}}), "a line added at the end"},
        {changed({{"line 10\n", "line ten\n"}, {"line 16\n", "line sixteen\n"}}),
         "two changes close enough for one hunk"},
        {changed({{"line 5\n", ""}, {"line 25\n", "line 25\nmore\n"}}), "two hunks"},
        {numbered.substr(0, numbered.size() - 1), "the last line end removed"},
        {"", "everything removed"},
    };
    for (const auto& [newText, what] : cases) {
        const std::string ours = UnifiedDiff(numbered, newText, "a", "b");
        // This must be an ASSERT, because the substr below needs the 12 characters of the two
        // header lines, 6 each, to be there. Searching backwards from position 0 finds the header
        // only at the very start.
        ASSERT_EQ(ours.rfind("--- a\n+++ b\n", 0), 0u) << what;
        EXPECT_EQ(ours.substr(12), SystemDiffHunks(numbered, newText)) << what;
    }
    // Equal texts give no output at all, not even the header lines.
    EXPECT_EQ(UnifiedDiff(numbered, numbered, "a", "b"), "");
}

TEST(UnifiedDiff, KeepsCarriageReturnsSoThePatchApplies)
{
    // Lines are split at "\n" only, so the "\r" stays part of each line and is printed with it.
    // The final c has no line end, so the diff adds one and says so in the line after it.
    const std::string ours = UnifiedDiff("a\r\nb\r\nc", "a\r\nB\r\nc", "old", "new");
    EXPECT_EQ(ours, "--- old\n+++ new\n@@ -1,3 +1,3 @@\n a\r\n-b\r\n+B\r\n c\n"
                    "\\ No newline at end of file\n");
    // For an empty side the range is 0,0, and a count of 1 is left out, which gives +1 instead of
    // +1,1.
    EXPECT_EQ(UnifiedDiff("", "x\r\n", "/dev/null", "new"),
              "--- /dev/null\n+++ new\n@@ -0,0 +1 @@\n+x\r\n");
}

TEST(ProjectOptions, CommandLinesThatDoNotFit)
{
    // Each row is a full argument list and a part of the message that must refuse it. The rows
    // cover options that exclude each other, options that need another one, and missing or
    // malformed values. A repeated --value is found by its parameter name, whether it was written
    // as --value=@p=1 or as two arguments.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--project", "p.json", "--connect", "DSN=S"}, "--connect does not go with --project"},
        {{"--project", "p.json", "--execute"}, "--execute does not go with --project"},
        {{"--project", "p.json", "--init-project", "q.json"}, "exclude each other"},
        {{"--check"}, "--check goes with --project"},
        {{"--only", "sp_a"}, "--only goes with --project"},
        {{"--project", "p.json", "--only"}, "--only needs at least one procedure name"},
        {{"--project", "p.json", "--password", "Secret"}, "--password takes only -"},
        {{"--connect", "DSN=S", "--list", "--password", "-"}, "--password goes with --project"},
        {{"--init-project", "p.json"}, "--init-project needs --connect"},
        {{"--connect", "-", "--init-project", "p.json", "--password", "-"},
         "cannot both read standard input"},
        {{"--connect", "DSN=S", "--list", "--match", "sp_*"}, "--match goes with --init-project"},
        {{"--project="}, "--project needs a file name"},
        {{"--list"}, "--list needs --connect"},
        {{"--describe", "sp_a"}, "--describe needs --connect"},
        {{"--project", "p.json", "--ignore-eol"}, "--ignore-eol goes with --check"},
        {{"--project", "p.json", "--prune"}, "--prune goes with --update-project"},
        {{"--project", "p.json", "--update-project", "--check"},
         "--check does not go with --update-project"},
        {{"--data-source", "DSN=S"}, "--data-source goes with --project"},
        {{"--connect", "DSN=S", "--list", "--quiet"}, "--quiet goes with --project"},
        {{"--table", "t.json", "--class", "C", "--dir", ".", "--timeout", "5"},
         "--timeout goes with --connect"},
        {{"--connect", "DSN=S", "--list", "--timeout", "-1"}, "--timeout: a whole number"},
        {{"--connect", "DSN=S", "--list", "--timeout", "9999999"}, "--timeout: a whole number"},
        {{"--connect", "DSN=S", "--list", "--timeout", ""}, "--timeout: a whole number"},
        {{"--project", "p.json", "--value", "@p=1"}, "--value does not go with --project"},
        {{"--connect", "DSN=S", "--init-project", "p.json", "--run"},
         "--run does not go with --init-project"},
        {{"--connect", "DSN=S", "--describe", "p", "--run"},
         "--run goes with --execute or --project"},
        {{"--connect", "DSN=S", "--describe", "p", "--value", "@p=1"},
         "--value goes with --execute"},
        {{"--connect", "DSN=S", "--describe", "p", "--execute", "--value", "@p"},
         "--value: NAME=TEXT expected: @p"},
        {{"--connect", "DSN=S", "--describe", "p", "--execute", "--value", "=5"},
         "--value: NAME=TEXT expected: =5"},
        {{"--connect", "DSN=S", "--describe", "p", "--execute", "--value=@p=1", "--value", "@p=2"},
         "--value: @p given more than once"},
        {{"--connect", "DSN=S", "--describe", "p", "--execute", "--value"},
         "--value needs NAME=TEXT"},
    };
    for (const auto& [args, problem] : cases) {
        const ParsedOptions parsed = ParseGenOptions(args);
        EXPECT_FALSE(parsed.ok) << problem;
        EXPECT_NE(parsed.error.find(problem), std::string::npos) << parsed.error;
    }

    // --only takes the arguments after it up to the next option, so both names are collected, one
    // of them with a space, and --check is still read as an option.
    const ParsedOptions parsed =
        ParseGenOptions({"--project", "p.json", "--only", "sp_a", "sp b", "--check"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.only, (std::vector<std::string>{"sp_a", "sp b"}));
    EXPECT_TRUE(parsed.options.check);
    EXPECT_TRUE(ParseGenOptions({"--project", "p.json", "--password", "-"}).ok);
    EXPECT_EQ(ParseGenOptions({"--project", "p.json"}).options.timeoutSeconds, 30);
    // Zero is a valid timeout and must not be confused with the option being left out, which gives
    // 30 as checked above. The "=" form is read like the form with two arguments.
    const ParsedOptions noLimit = ParseGenOptions({"--project", "p.json", "--timeout=0"});
    EXPECT_TRUE(noLimit.ok) << noLimit.error;
    EXPECT_EQ(noLimit.options.timeoutSeconds, 0);
    // A large timeout that is still accepted, against the 9999999 refused in the table above.
    EXPECT_EQ(ParseGenOptions({"--connect", "DSN=S", "--list", "--timeout", "2147483"})
                  .options.timeoutSeconds,
              2147483);
    EXPECT_TRUE(ParseGenOptions({"--connect", "DSN=S", "--init-project", "p.json", "--match",
                                 "sp_*", "--password", "-"})
                    .ok);
    EXPECT_TRUE(ParseGenOptions({"--project", "p.json", "--run"}).options.run);

    // --value splits at its first "=", once per parameter.
    const ParsedOptions values =
        ParseGenOptions({"--connect", "DSN=S", "--describe", "p", "--execute", "--value", "@a=x=y",
                         "--value=@b=", "--value", "c= 1 ", "--run"});
    ASSERT_TRUE(values.ok) << values.error;
    // Text after the first "=" is kept exactly: a further "=", an empty value and the spaces
    // around 1 all survive. A name without "@" stays as given. An empty value is accepted, while a
    // missing "=" or an empty name is refused in the table above.
    EXPECT_EQ(values.options.values, (TrialValues{{"@a", "x=y"}, {"@b", ""}, {"c", " 1 "}}));
    EXPECT_TRUE(values.options.run);
}
