#pragma once
// quorvane-gen run as a process by the tool tests: its arguments quoted for
// the shell, its standard input, output and error through files of the
// test's folder, its exit status.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs tool with args and input as its standard input, in workingFolder
// when one is given; dir holds the files in, out and err.
inline ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args,
                       const std::string& dir, const std::string& input = "",
                       const std::string& workingFolder = "")
{
    std::ofstream(dir + "/in") << input;
    std::string command =
        (workingFolder.empty() ? std::string() : "cd " + Quote(workingFolder) + " && ") +
        Quote(tool);
    for (const std::string& a : args)
        command += " " + Quote(a);
    command += " >" + Quote(dir + "/out") + " 2>" + Quote(dir + "/err") + " <" + Quote(dir + "/in");
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir + "/out"), ReadFile(dir + "/err")};
}
