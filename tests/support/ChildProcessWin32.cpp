/*
 * Runs a program to its end with CreateProcessW and hands back its exit code and output. Three
 * temporary files, opened as inheritable handles, serve as the child's standard input, output and
 * error. Arguments and environment are first put into the single strings that Windows takes: a
 * quoted command line and a block of null-ended entries. After the child has ended, the handles
 * are closed, the files read, and then deleted.
 */
#include "ChildProcess.h"

#include "FileBytes.h"
#include "WideText.h"

#include <filesystem>
#include <windows.h>

namespace {

// One argument as the C runtime of the child splits its command line:
// quoted, with backslashes before a quote doubled.
std::wstring QuoteArgument(const std::wstring& arg)
{
    // An empty argument must go on to be quoted, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote. One backslash and a quote become 1 * 2 + 1
        // = 3 backslashes and the quote, while the one in a\b stays single.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes at the end now stand before the closing quote, so they are doubled; otherwise
    // the last one would escape that quote and the next argument would run into this one.
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE InheritedFile(const std::string& path, DWORD access, DWORD disposition)
{
    // TRUE makes the handle inheritable. Without it the child could not use the handle it finds in
    // its startup data.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(platform::Widen(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// This process's environment with the extra entries in place of the ones
// of the same name, as the block CreateProcessW takes.
std::wstring EnvironmentBlock(const std::vector<std::string>& extra)
{
    std::vector<std::wstring> entries;
    wchar_t* block = GetEnvironmentStringsW();
    // Each entry ends with a null, and an empty entry ends the block.
    for (const wchar_t* p = block; *p; p += wcslen(p) + 1)
        entries.emplace_back(p);
    FreeEnvironmentStringsW(block);
    for (const std::string& e : extra) {
        const std::wstring wide = platform::Widen(e);
        // The name keeps its "=", so that PATH= replaces only PATH and leaves PATHEXT alone. The
        // comparison ignores case, as Windows does for these names.
        const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
        for (auto it = entries.begin(); it != entries.end();)
            it =
                _wcsnicmp(it->c_str(), name.c_str(), name.size()) == 0 ? entries.erase(it) : it + 1;
        entries.push_back(wide);
    }
    std::wstring result;
    for (const std::wstring& e : entries)
        result += e + L'\0';
    // One more null after that of the last entry marks the end of the block.
    return result + L'\0';
}

} // namespace

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const ChildOptions& options)
{
    // The child's files lie outside its folder, which tests look into.
    static int serial = 0;
    // The process id keeps test programs that run side by side apart, and the serial number keeps
    // the runs within one apart.
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("quorvane-child-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(++serial)))
                                 .string();
    const std::string inPath = base + "-in.txt";
    const std::string outPath = base + "-out.txt";
    const std::string errPath = base + "-err.txt";
    WriteBytes(inPath, options.input);
    const HANDLE in = InheritedFile(inPath, GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = InheritedFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = InheritedFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);

    // CreateProcessW gets no separate program name below and takes it from the first word here, so
    // a path with spaces depends on its quotes.
    std::wstring commandLine = QuoteArgument(platform::Widen(program));
    for (const std::string& a : args)
        commandLine += L" " + QuoteArgument(platform::Widen(a));
    std::wstring environment = EnvironmentBlock(options.environment);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    ChildRun run;
    std::string startError;
    // CreateProcessW may write into the command line, hence the writable buffer. The flag says
    // that the environment block is wide text. The widened folder is a temporary that lives until
    // the whole condition has been evaluated, so its pointer holds through the call.
    if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                       &environment[0],
                       options.folder.empty() ? nullptr : platform::Widen(options.folder).c_str(),
                       &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        // Codes above 0x7FFFFFFF come out negative: an access violation, 0xC0000005, gives
        // -1073741819.
        run.status = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        // Said in the run's err, so that a test that fails on it says why.
        startError = "CreateProcessW failed with error " + std::to_string(GetLastError());
    }
    // These handles do not share delete access, so DeleteFileW below would fail while one of them
    // is open.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath) + startError;
    DeleteFileW(platform::Widen(inPath).c_str());
    DeleteFileW(platform::Widen(outPath).c_str());
    DeleteFileW(platform::Widen(errPath).c_str());
    return run;
}
