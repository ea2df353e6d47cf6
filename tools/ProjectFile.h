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
// left out. "describe" ("first", the default, or "run"), for the project
// and for each class in the same way, says whether the result columns are
// first described without running the procedure; a class's "values"
// ({"@region": "EU"}) are the trial execution's parameter values. The
// connection string may not hold a password.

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
    bool run = false;
    std::vector<ProjectClass> classes;
};

// Reads and checks the project text; baseFolder is the project file's
// folder. False with a one-line error naming the key (an unknown key, a
// missing field, a value of the wrong type or form, a password, a file
// named twice).
bool ReadProjectText(const std::string& jsonText, const std::string& baseFolder, Project& project,
                     std::string& error);
// The same from a file; the error names the file.
bool ReadProjectFile(const std::string& path, Project& project, std::string& error);

// The project as a project file's text (every "file" written out), ending
// with a line feed. Names that are not UTF-8 cannot be written: the caller
// leaves them out (IsWritableName).
std::string WriteProjectText(const Project& project);
bool IsWritableName(const std::string& name);

// The folder of a file's path: "." for a bare name.
std::string FolderOfPath(const std::string& path);
