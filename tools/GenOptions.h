#pragma once
// The command line of quorvane-gen, parsed in one place for every command:
// generating from a saved table, and the database commands.

#include "TrialValues.h"

#include <string>
#include <vector>

enum class ReplaceAnswer { Ask, Yes, No };

struct GenOptions {
    // Generating from a table description.
    std::string tableFile;                      // --table FILE.json
    std::string className;                      // --class NAME
    std::string directory;                      // --dir FOLDER
    std::string fileName;                       // --file NAME.cpp (empty: follows the class name)
    bool hasProcedure = false;                  // --procedure given
    std::string procedureName;                  // --procedure NAME
    std::string guid;                           // --guid UUID (empty: a new random one)
    ReplaceAnswer replace = ReplaceAnswer::Ask; // --yes / --no

    // Database commands.
    bool hasConnect = false;   // --connect given
    std::string connectString; // --connect STRING
    bool list = false;         // --list
    std::string describe;      // --describe PROC
    bool execute = false;      // --execute
    bool commit = false;       // --commit: the trial execution keeps what it did
    bool run = false;          // --run: the trial execution runs without describing first
    TrialValues values;        // --value NAME=TEXT, repeatable
    std::string settingsFile;  // --settings FILE (empty: the user's own settings)

    // Project commands.
    std::string projectFile;       // --project FILE
    std::vector<std::string> only; // --only PROC...
    bool check = false;            // --check
    std::string initProjectFile;   // --init-project FILE
    std::string match;             // --match PATTERN
    bool hasPassword = false;      // --password given
    std::string passwordFrom;      // its value: only "-", standard input, is taken
    bool ignoreEol = false;        // --ignore-eol: with --check, CR LF and LF compare equal
    bool quiet = false;            // --quiet: no progress and summary lines
    bool hasDataSource = false;    // --data-source given
    std::string dataSource;        // --data-source TEXT: instead of the file's
    bool updateProject = false;    // --update-project: add classes for new procedures
    bool prune = false;            // --prune: with --update-project, drop gone ones

    // Every command that connects.
    int timeoutSeconds = 30; // --timeout SECONDS: login and query timeout, 0 for none

    bool help = false;    // --help
    bool version = false; // --version
};

struct ParsedOptions {
    bool ok = false;
    std::string error; // one line, when not ok
    GenOptions options;
};

// Accepts "--name value" and "--name=value". Checks the shape of the
// values (a GUID that reads as one, a file name without a folder part) and
// that generating has its three required options; not what they name.
ParsedOptions ParseGenOptions(const std::vector<std::string>& args);

// Empty when the --settings file can be used: none given, a file that can
// be read, or none yet (it is created when the history is stored). Else
// the one-line problem: a folder, something that is not a regular file, a
// file over the input limit (FileText.h), or a file that cannot be read.
std::string CheckSettingsFile(const std::string& path);

// The usage text for --help.
std::string UsageText();
