#pragma once
// Shared pieces of the widget tests: the scripted user every test folder
// shares, and a working directory for one test.

#include "ScriptedUser.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// Makes a fresh temporary folder the working directory until destroyed.
class ScopedWorkingDir {
public:
    ScopedWorkingDir() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ScopedWorkingDir() { QDir::setCurrent(m_previous); }
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
