/*
 * Runs a program to its end with fork and execv and hands back its status and output. Standard
 * input, output and error are files in one folder, so the parent can simply wait: there is no pipe
 * that could fill up and block the child. A pseudo-terminal can stand in for input or output, and
 * then the parent types on or reads from its master side before it waits. In the child,
 * StartProgram sets everything up and ends in ExecProgram, which never returns.
 */
#include "ChildProcess.h"

#include "FileBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child does after the fork; it never returns.
[[noreturn]] void StartProgram(const std::string& program, const std::vector<std::string>& args,
                               const ChildOptions& options, const std::string& files, int terminal)
{
    using Terminal = ChildOptions::Terminal;
    setsid();
    // The files are opened before the chdir below, so a relative folder for them is still taken
    // from the folder of the tests.
    const int in =
        options.terminal == Terminal::ForInput ? terminal : open((files + "/in").c_str(), O_RDONLY);
    const int out = options.terminal == Terminal::ForOutput
                        ? terminal
                        : open((files + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((files + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // 126 tells a folder that cannot be entered from the 127 of a program that cannot start. _exit
    // skips the exit handlers and unwritten stream buffers copied from the test process.
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0)
        _exit(126);
    for (const std::string& entry : options.environment) {
        // The first "=" splits the entry, so "A=b=c" sets A to "b=c".
        const size_t equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    if (options.prepare)
        options.prepare();
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    ExecProgram(argv);
}

// Everything the child shows on the terminal, until it has closed it.
std::string ReadUntilClosed(int master)
{
    std::string shown;
    char buffer[4096];
    // Under Linux, read on the master fails with EIO, rather than giving 0, once the last slave
    // end is closed. Either ends the loop; only EINTR tries again.
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
        if (n > 0)
            shown.append(buffer, static_cast<size_t>(n));
    return shown;
}

} // namespace

void ExecProgram(const std::vector<std::string>& argv)
{
    // The pointers refer into argv, which has to stay unchanged until execv. The cast only suits
    // execv's signature; the strings are not written to.
    std::vector<char*> pointers;
    for (const std::string& a : argv)
        pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    // execv does not search PATH, so argv[0] has to be a path. It returns only when it fails.
    execv(pointers[0], pointers.data());
    _exit(127);
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const ChildOptions& options)
{
    using Terminal = ChildOptions::Terminal;
    // Removes the folder when it goes out of scope, which is after the output files have been read
    // into run.
    const std::unique_ptr<TempDir> own =
        options.filesFolder.empty() ? std::make_unique<TempDir>() : nullptr;
    const std::string files = own ? own->Path() : options.filesFolder;
    WriteBytes(files + "/in", options.input);
    int master = -1;
    int slave = -1;
    if (options.terminal != Terminal::None &&
        openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return ChildRun();
    const pid_t child = fork();
    if (child == 0)
        StartProgram(program, args, options, files, slave);
    ChildRun run;
    // While the parent holds a slave end of its own, reading the master would not end when the
    // child does.
    if (slave >= 0)
        close(slave);
    if (child < 0) {
        if (master >= 0)
            close(master);
        return run;
    }
    if (options.terminal == Terminal::ForInput &&
        write(master, options.input.data(), options.input.size()) !=
            static_cast<ssize_t>(options.input.size()))
        ADD_FAILURE() << "cannot type on the terminal";
    // This comes before waitpid, because a child that shows more than the terminal can buffer
    // blocks until someone reads, and would never end.
    if (options.terminal == Terminal::ForOutput)
        run.out = ReadUntilClosed(master);
    int status = 0;
    waitpid(child, &status, 0);
    if (master >= 0)
        close(master);
    // A child ended by signal 9 gives 128 + 9 = 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (options.terminal != Terminal::ForOutput)
        run.out = ReadBytes(files + "/out");
    run.err = ReadBytes(files + "/err");
    return run;
}
