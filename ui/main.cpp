/*
 * Starts the program: prints the version or the help text when asked, otherwise hands the
 * unchanged arguments to theApp.Run, whose result becomes the exit status.
 */
#include "CVexoApp.h"
#include "Version.h"

#include <cstdio>
#include <cstring>

namespace {

void PrintHelp()
{
    std::printf("Usage: quorvane [QT-OPTION]...\n"
                "Opens the window: connect to an ODBC data source, pick a stored procedure and\n"
                "write the header and implementation file of its CRecordset class.\n"
                "\n"
                "  --help      show this text\n"
                "  --version   show the version\n"
                "\n"
                "Qt's own options, such as -platform NAME or -style NAME, are accepted too.\n"
                "The README, installed in %s, describes the window and how\n"
                "to add a data source.\n",
                kQuorvaneDocDir);
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before Qt starts, so they need no display.
    for (int i = 1; i < argc; ++i) {
        // The first match wins, so "--help --version" prints only the help. The comparison is
        // exact and takes each argument in turn, even one meant as a Qt option's value.
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quorvane %s\n", kQuorvaneVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp();
            return 0;
        }
    }
    return theApp.Run(argc, argv);
}
