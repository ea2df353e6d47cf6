// The Win32 side of the platform layer and of the file writer, under Wine:
// settings in the registry and in a settings file, UTF-8 names, the Win32
// error causes, the names around an output file.

#include "Files.h"
#include "GeneratorTestSupport.h"
#include "OutputFile.h"
#include "OutputFileNames.h"
#include "Settings.h"
#include "Win32SettingsStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

// A section of its own below the program's key, removed before and after.
class RegistryStore : public ::testing::Test {
protected:
    // Removing beforehand too clears what a run that ended before TearDown left. On a first run
    // the key is missing, and the error RegDeleteTreeW then returns is ignored.
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }
    static void Remove()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Brindlecote\\Quorvane\\PlatformTest");
    }
    static DWORD TypeOf(const wchar_t* name)
    {
        // Stays 0 when the value cannot be read, which differs from both REG_SZ (1) and REG_DWORD
        // (4), so a missing value fails the type checks.
        DWORD type = 0;
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Brindlecote\\Quorvane\\PlatformTest", name,
                     RRF_RT_ANY, &type, nullptr, nullptr);
        return type;
    }
    static void SetText(const wchar_t* name, const wchar_t* text)
    {
        // Creates the key if Remove has just deleted it. The size is in bytes and includes the
        // terminator: L"12" gives (2 + 1) * 2 = 6.
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Brindlecote\\Quorvane\\PlatformTest", name,
                        REG_SZ, text, static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    }
    // Has to equal the last part of the key path spelled out in the helpers above, or they would
    // look at another key than the store does.
    const std::string section = "PlatformTest";
};

TEST_F(RegistryStore, ValuesLiveUnderTheProgramsKeyAsStringsAndNumbers)
{
    EXPECT_EQ(Win32SettingsStore::RegistryKey("Settings"),
              "Software\\Brindlecote\\Quorvane\\Settings");
    Win32SettingsStore writer;
    const Win32SettingsStore reader; // a second object sees every write
    // Nothing is written yet, so both reads give back the default passed in.
    EXPECT_EQ(reader.ReadInt(section, "ShowSP", 0), 0);
    EXPECT_EQ(reader.ReadString(section, "RfxDate", "none"), "none");

    writer.WriteInt(section, "ShowSP", 1);
    // The literal is split because the f of "fung" is a hex digit and would be taken into the
    // escape \xbc. The bytes are UTF-8 for a u with umlaut and the euro sign.
    writer.WriteString(section, "ProjectDir_1",
                       "C:\\Projekte\\Pr\xc3\xbc"
                       "fung \xe2\x82\xac");
    EXPECT_EQ(reader.ReadInt(section, "ShowSP", 0), 1);
    EXPECT_EQ(reader.ReadString(section, "ProjectDir_1", ""), "C:\\Projekte\\Pr\xc3\xbc"
                                                              "fung \xe2\x82\xac");
    EXPECT_EQ(TypeOf(L"ShowSP"), static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(TypeOf(L"ProjectDir_1"), static_cast<DWORD>(REG_SZ));
    // A number read as text, as the window's own store would.
    EXPECT_EQ(reader.ReadString(section, "ShowSP", ""), "1");
    // A REG_DWORD is unsigned: -5 is held as 4294967291 and has to come back as a signed int.
    writer.WriteInt(section, "Negative", -5);
    EXPECT_EQ(reader.ReadInt(section, "Negative", 0), -5);
}

TEST_F(RegistryStore, ANumberTypedAsTextCountsOnlyWhenItIsAllNumber)
{
    const Win32SettingsStore store;
    // The default is 7, which none of the texts spells, so 7 means the text was refused. Blanks
    // around a number are accepted; trailing letters, an empty text and a value above the int
    // limit of 2147483647 are not.
    const struct {
        const wchar_t* text;
        int read;
    } cases[] = {{L"12", 12}, {L" 12 ", 12}, {L"-3", -3},
                 {L"12x", 7}, {L"", 7},      {L"99999999999", 7}};
    for (const auto& c : cases) {
        SetText(L"Typed", c.text);
        EXPECT_EQ(store.ReadInt(section, "Typed", 7), c.read);
    }
}

TEST(SettingsFile, KeepsEveryCharacterAndReadsAFileWrittenOnLinux)
{
    TempDir dir;
    const std::string path = dir / "settings.ini";
    {
        // The block destroys this store before the reader opens the same path, so the reader
        // depends on what reached the file.
        Win32SettingsStore store(path);
        EXPECT_EQ(settings::ReadInt(store, settings::ShowSP), 0);
        // Greek letters, which a Western single-byte code page cannot hold; a file written in one
        // would lose them.
        store.WriteString("Settings", "Initial_Dir", "D:\\\xce\xb1\xce\xb2\xce\xb3");
        settings::WriteInt(store, settings::ShowSP, 1);
    }
    const Win32SettingsStore reader(path);
    EXPECT_EQ(reader.ReadString("Settings", "Initial_Dir", ""), "D:\\\xce\xb1\xce\xb2\xce\xb3");
    EXPECT_EQ(settings::ReadInt(reader, settings::ShowSP), 1);
    EXPECT_EQ(reader.ReadString("Settings", "Absent", "given"), "given") << "a key not there";
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(ReadBytes(path).substr(0, 2), "\xff\xfe"); // UTF-16, so nothing is lost

    // As QSettings writes it: the value with commas quoted.
    const std::string linux = dir / "linux.ini";
    // Plain ASCII with no byte order mark and bare LF line ends, unlike the file written above.
    // The quotes belong to the file format and must be gone from the value read.
    WriteBytes(linux, "[Settings]\nWindowPos=\"0,1,-1,-1,-1,-1,40,30,740,530\"\nShowSP=1\n");
    const Win32SettingsStore fromLinux(linux);
    EXPECT_EQ(settings::Read(fromLinux, settings::WindowPos), "0,1,-1,-1,-1,-1,40,30,740,530");
    EXPECT_EQ(settings::ReadInt(fromLinux, settings::ShowSP), 1);
}

TEST(Win32Files, NamesAreUtf8AndReadingIsBinary)
{
    TempDir dir;
    // Split for the same reason as above: the b of "bersicht" is a hex digit and would extend
    // \x9c.
    const std::string name = dir / "\xc3\x9c"
                                   "bersicht \xe2\x82\xac.json";
    EXPECT_EQ(platform::CreateNewFile(name, "a\r\nb\n"), 0);
    // An existing file is refused, not overwritten; the read further down still finds the first
    // content.
    EXPECT_EQ(platform::CreateNewFile(name, "again"), EEXIST);
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(name)));
    EXPECT_EQ(platform::KindOfPath(name), platform::PathKind::File);
    EXPECT_EQ(platform::KindOfPath(dir.Path()), platform::PathKind::Folder);
    int error = 0;
    EXPECT_EQ(platform::KindOfPath(dir / "absent", true, error), platform::PathKind::Missing);
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(platform::PathExists(dir / "absent"));

    const int fd = platform::OpenForReading(name);
    ASSERT_GE(fd, 0);
    // Zero-filled and longer than the five bytes expected, so the text is terminated when it
    // becomes a string.
    char buffer[16] = {};
    // Text mode would fold CR LF into LF and return 4.
    EXPECT_EQ(_read(fd, buffer, sizeof buffer), 5); // CR LF stays two bytes
    _close(fd);
    EXPECT_EQ(std::string(buffer), "a\r\nb\n");

    // The current folder belongs to the whole process. It is put back before dir is destroyed,
    // since Windows does not remove a folder that is some process's current one.
    const std::string before = platform::CurrentFolder();
    ASSERT_TRUE(platform::ChangeCurrentFolder(dir.Path()));
    // Both sides are compared as paths, with the expected one turned to backslashes, so the
    // separators in dir.Path() do not matter.
    EXPECT_EQ(fs::path(platform::CurrentFolder()), fs::path(dir.Path()).make_preferred());
    EXPECT_FALSE(platform::ChangeCurrentFolder(dir / "absent"));
    ASSERT_TRUE(platform::ChangeCurrentFolder(before));
}

TEST(Win32Files, ErrorCodesMapToTheCauseTexts)
{
    // Several codes may share one text, as both disk-full codes do. The last row shows a code that
    // gets the unspecified text.
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, "The file could not be located."},
        {ERROR_PATH_NOT_FOUND, "All or part of the path is invalid."},
        {ERROR_INVALID_NAME, "All or part of the path is invalid."},
        {ERROR_TOO_MANY_OPEN_FILES, "The permitted number of open files was exceeded."},
        {ERROR_ACCESS_DENIED, "The file could not be accessed."},
        {ERROR_WRITE_PROTECT, "The file could not be accessed."},
        {ERROR_INVALID_HANDLE, "There was an attempt to use an invalid file handle."},
        {ERROR_CURRENT_DIRECTORY, "The current working directory cannot be removed."},
        {ERROR_NO_MORE_FILES, "There are no more directory entries."},
        {ERROR_NEGATIVE_SEEK, "There was an error trying to set the file pointer."},
        {ERROR_CRC, "There was a hardware error."},
        {ERROR_SHARING_VIOLATION, "SHARE.EXE was not loaded, or a shared region was locked."},
        {ERROR_LOCK_VIOLATION, "There was an attempt to lock a region that was already locked."},
        {ERROR_DISK_FULL, "The disk is full."},
        {ERROR_HANDLE_DISK_FULL, "The disk is full."},
        {ERROR_HANDLE_EOF, "The end of file was reached."},
        {ERROR_NOT_ENOUGH_MEMORY, "An unspecified error occurred."},
    };
    // The message is the path in angle brackets followed by the cause, so ERROR_DISK_FULL gives
    // "File Path Name: <C:\x.cpp> The disk is full."
    for (const auto& c : cases)
        EXPECT_EQ(FileCauseMessage("C:\\x.cpp", FileErrorCauseOfWin32(c.code)),
                  std::string("File Path Name: <C:\\x.cpp> ") + c.text)
            << c.code;
}

TEST(Win32Files, FoldersAndTemporaryNamesTakeEitherSeparator)
{
    // The last separator of either kind splits the path. A drive root keeps its backslash, because
    // "C:" alone means the current folder on that drive, and a bare name belongs to ".".
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\Work\\Orders.cpp", "C:\\Work", "Orders.cpp"},
        {"C:\\Orders.cpp", "C:\\", "Orders.cpp"},
        {"C:/Work/sub\\Orders.cpp", "C:/Work/sub", "Orders.cpp"},
        {"Orders.cpp", ".", "Orders.cpp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutputFolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(OutputNameOf(c.path), c.name) << c.path;
    }
    // The temporary file sits in the target's own folder, and the separators stay as typed.
    EXPECT_EQ(TemporaryNameFor("C:\\Work/Orders.cpp", "a1B2c3"), "C:\\Work/.Orders.cpp.a1B2c3.tmp");
}

TEST(Win32Files, AWriteLeavesOnlyItsFileAndClearsWhatAKilledRunLeft)
{
    TempDir dir;
    // The folder is turned to backslashes first, because the stale name built from target is later
    // compared as an exact string.
    const std::string target = fs::path(dir.Path()).make_preferred().string() + "\\Orders.cpp";
    WriteBytes(target, "old");
    // Stands for the leftover of a killed run: named by the same function as real temporary files,
    // with the tag Zz9Yy8.
    const std::string stale = TemporaryNameFor(target, "Zz9Yy8");
    WriteBytes(stale, "half");
    WriteBytes(dir / ".Orders.cpp.notours.tmp", "kept"); // not one of ours
    EXPECT_EQ(StaleTemporaryFiles(target), std::vector<std::string>{stale});

    // An empty result means the write succeeded.
    EXPECT_EQ(WriteOutputFile(target, "new\r\n"), "");
    EXPECT_EQ(ReadBytes(target), "new\r\n");
    // The stale file is gone and the write left no temporary of its own, while the file with the
    // similar name is still there.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{".Orders.cpp.notours.tmp", "Orders.cpp"}));
}

} // namespace
