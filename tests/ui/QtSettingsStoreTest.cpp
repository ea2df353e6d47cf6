/*
 * Runs the settings store against real INI files, checking values read back through a store as
 * well as the raw text on disk. Tests that write settings use a file of their own in the temporary
 * folder and remove it at the end. Where the raw text is inspected, the writing store lives in an
 * inner block, so it is destroyed before the file is opened.
 */
#include "QtSettingsStore.h"
#include "Settings.h"
#include "TrialValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// The process id keeps parallel runs apart and the name keeps the tests of one run apart:
// "numbers" in process 4711 without TMPDIR gives /tmp/quorvane-settings-4711-numbers.ini. A
// leftover under that name is deleted, so each test starts without a file; the result of remove is
// ignored because there is usually nothing to delete.
std::string TempIni(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp ? tmp : "/tmp") + "/quorvane-settings-" +
                       std::to_string(::getpid()) + "-" + name + ".ini";
    std::remove(path.c_str());
    return path;
}

TEST(QtSettingsStore, DefaultsWhenAbsentAndValuesSeenByEveryLaterRead)
{
    const std::string path = TempIni("defaults");
    QtSettingsStore writer(path);
    QtSettingsStore reader(path); // a second object on the same file
    // These reads come before the writes on purpose: a reader that kept its first answers would
    // fail the checks further down.
    EXPECT_EQ(settings::ReadInt(reader, settings::ShowSP), 0);
    EXPECT_EQ(settings::Read(reader, settings::RfxDate), "");

    settings::WriteInt(writer, settings::ShowSP, 1);
    settings::Write(writer, settings::RfxDate, "CTime");
    EXPECT_EQ(settings::ReadInt(reader, settings::ShowSP), 1);
    EXPECT_EQ(settings::Read(reader, settings::RfxDate), "CTime");
    std::remove(path.c_str());
}

// A number is written as its text; one typed into the file counts only when
// its whole trimmed text is a number in the range of int. Nothing stored
// gives the default, whatever it is.
TEST(QtSettingsStore, ANumberCountsOnlyWhenItsWholeTextIsAnInt)
{
    const std::string path = TempIni("numbers");
    {
        QtSettingsStore store(path);
        EXPECT_EQ(store.ReadInt("Settings", "Absent", 7), 7);
        EXPECT_EQ(store.ReadString("Settings", "Absent", "none"), "none");
        store.WriteInt("Settings", "Negative", -5);
    }
    std::stringstream written;
    written << std::ifstream(path).rdbuf();
    EXPECT_NE(written.str().find("Negative=-5"), std::string::npos) << written.str();

    // The second number is what ReadInt must return when 7 is the default, so a 7 marks a rejected
    // text. "12x" does not count as 12, and 2147483648, one above INT_MAX, is neither clamped nor
    // wrapped. The quotes in the third-party form of a value keep its blanks in the file, which
    // leaves the trimming to the store.
    const std::pair<const char*, int> cases[] = {
        {"12", 12},
        {"\" 12 \"", 12},
        {"-3", -3},
        {"12x", 7},
        {"", 7},
        {"2147483647", INT_MAX},
        {"2147483648", 7},
        {"-2147483648", INT_MIN},
        {"-2147483649", 7},
        {"99999999999999999999", 7},
    };
    // A new file with a key per case: QSettings would take a rewritten file
    // of the same size and second for the one it has read already.
    std::remove(path.c_str());
    const std::string typedPath = TempIni("typed-numbers");
    {
        // The inner block closes the stream, so the lines Typed0 to Typed9 are on disk before the
        // store opens the file.
        std::ofstream typedFile(typedPath);
        typedFile << "[Settings]\n";
        for (size_t i = 0; i < std::size(cases); ++i)
            typedFile << "Typed" << i << "=" << cases[i].first << "\n";
    }
    const QtSettingsStore store(typedPath);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(store.ReadInt("Settings", "Typed" + std::to_string(i), 7), cases[i].second)
            << cases[i].first;
    std::remove(typedPath.c_str());
}

TEST(QtSettingsStore, StoresUnderTheSettingsGroupOfAnIniFile)
{
    const std::string path = TempIni("layout");
    {
        QtSettingsStore store(path);
        store.WriteString("Settings", settings::ProjectDirKey(3), "/home/me/work");
    }
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("[Settings]"), std::string::npos) << all.str();
    EXPECT_NE(all.str().find("ProjectDir_3=/home/me/work"), std::string::npos) << all.str();
    std::remove(path.c_str());
}

// QSettings takes an unquoted value with commas for a list of strings, so a position typed by hand
// arrives in pieces and must come back as one text, without the blanks after the commas.
TEST(QtSettingsStore, WindowPosReadsTheSameQuotedAsWrittenAndUnquotedAsTyped)
{
    const std::string expected = "0,1,-1,-1,-1,-1,40,30,740,530";
    const std::string path = TempIni("windowpos");
    {
        QtSettingsStore store(path);
        settings::Write(store, settings::WindowPos, expected);
    }
    std::stringstream written;
    written << std::ifstream(path).rdbuf();
    EXPECT_NE(written.str().find("WindowPos=\"" + expected + "\""), std::string::npos)
        << written.str();

    for (const char* typed : {"WindowPos=0,1,-1,-1,-1,-1,40,30,740,530",
                              "WindowPos = 0, 1, -1, -1, -1, -1, 40, 30, 740, 530"}) {
        // The temporary stream is closed at the end of this statement, before the store opens the
        // file. Each text also differs in length from the content it replaces, so QSettings does
        // not mistake it for what it has already read.
        std::ofstream(path) << "[Settings]\n" << typed << "\n";
        QtSettingsStore store(path);
        EXPECT_EQ(settings::Read(store, settings::WindowPos), expected) << typed;
    }
    // Writes over the unquoted line typed last, which must not change how the value reads
    // afterwards.
    QtSettingsStore store(path);
    settings::Write(store, settings::WindowPos, expected);
    EXPECT_EQ(settings::Read(store, settings::WindowPos), expected);
    std::remove(path.c_str());
}

// Only asks the default store for its file name; no setting is read or written through it.
TEST(QtSettingsStore, UserFileIsQuorvaneIniOfBrindlecote)
{
    QtSettingsStore store;
    const std::string name = store.FileName();
    EXPECT_NE(name.find("Brindlecote/Quorvane.ini"), std::string::npos) << name;
}

} // namespace

namespace {

// Trial values in a real settings file: names with the characters a
// settings file takes for separators stay apart, and values come back as
// given.
TEST(QtSettingsStore, TrialValuesRoundTripPerDataSourceAndProcedure)
{
    // The second and third cases would both become Sales/sp/orders if source and procedure were
    // simply joined with a slash. The last case remembers an empty set of values under an empty
    // source name and must read back as empty.
    const std::string path = TempIni("trial-values");
    const struct {
        const char* source;
        const char* procedure;
        TrialValues values;
    } cases[] = {
        {"Sales", "sp_orders", {{"@region", "EU"}, {"@from", "2024-01-31 10:00:00"}}},
        {"Sales", "sp/orders", {{"@a", "x=y;z"}}},
        {"Sales/sp", "orders", {{"@a", "100%"}}},
        {"Sa:les", "[my proc]", {{"@a=b", "line\nnext"}, {"@c;d", ""}}},
        {"a\\b", "caf\xc3\xa9 #1", {{"@n", " spaced "}}},
        {"", "sp_orders", {}},
    };
    {
        // All cases are written before the first is read, so two that shared a key would show up
        // as one overwriting the other.
        QtSettingsStore writer(path);
        for (const auto& c : cases)
            RememberValues(writer, c.source, c.procedure, c.values);
    }
    QtSettingsStore reader(path);
    for (const auto& c : cases)
        EXPECT_EQ(ReadRememberedValues(reader, c.source, c.procedure), c.values)
            << c.source << " " << c.procedure;
    EXPECT_TRUE(ReadRememberedValues(reader, "Sales", "sp_none").empty());
    std::remove(path.c_str());
}

} // namespace
