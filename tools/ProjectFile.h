#pragma once
// The project file of quorvane-gen: many classes of one data source, each
// generated from one stored procedure into one folder.
//
//   {"dataSource": "DSN=Sales;UID=app", "folder": "src/db", "execute": true,
//    "classes": [{"procedure": "sp_orders", "class": "COrders",
//                 "file": "Orders.cpp", "execute": false}, ...]}
//
// "folder" is relative to the project file's own folder (unless absolute);
// "file" follows the class name as the Generate Class dialog's does when
// left out; a class's "execute" overrides the project's, which is false when
// left out. The connection string may not hold a password, nor SAVEFILE,
// FILEDSN or a DRIVER given as a path.
//
// "describe" ("first", the default, or "run"), for the project and for each
// class in the same way, says whether the result columns are first
// described without running the procedure; a class's "values"
// ({"@region": "EU"}) are the trial execution's parameter values.
//
// "include" and "exclude" are lists of name patterns (shell-style, as
// --match takes them). With "include", a procedure of the data source that
// matches one of them and none of "exclude" belongs in the project: --check
// reports it as new when it has no class, and --update-project adds one.

#include "TrialValues.h"

#include <string>
#include <vector>

struct ProjectClass {
    std::string procedure;
    std::string className;
    std::string fileName; // the given one, or the dialog's rule's
    bool execute = false; // the class's own value, else the project's
    bool run = false;     // "describe": "run", the class's own value, else the project's
    TrialValues values;
};

struct Project {
    std::string dataSource;
    std::string folder;    // as written
    std::string directory; // where the files go: folder resolved against the file's folder
    bool execute = false;
    std::vector<std::string> include;
    std::vector<std::string> exclude;
    bool run = false;
    std::vector<ProjectClass> classes;
};

// Reads and checks the project text; baseFolder is the project file's
// folder. False with a one-line error naming the key (an unknown key, a
// missing field, a value of the wrong type or form, a number out of range,
// a password or a keyword that is not taken, a file named twice).
bool ReadProjectText(const std::string& jsonText, const std::string& baseFolder, Project& project,
                     std::string& error);
// The same from a file; the error names the file.
bool ReadProjectFile(const std::string& path, Project& project, std::string& error);

// The project as a project file's text (every "file" written out), ending
// with a line feed. Names that are not UTF-8 cannot be written: the caller
// leaves them out (IsWritableName).
std::string WriteProjectText(const Project& project);
bool IsWritableName(const std::string& name);

// The project text with the classes of the given indices removed and the
// given classes appended ("procedure", "class" and "file" each), every other
// key and class kept as it was. False with the JSON library's problem.
bool EditProjectText(const std::string& jsonText, const std::vector<size_t>& removed,
                     const std::vector<ProjectClass>& added, std::string& edited,
                     std::string& error);

// The folder of a file's path: "." for a bare name.
std::string FolderOfPath(const std::string& path);
