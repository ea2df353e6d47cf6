#pragma once
// Shared pieces of the widget tests: a user whose answers are scripted and
// whose messages are recorded, and a working directory for one test.

#include "UserInteraction.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

class RecordingUser : public IUserInteraction {
public:
    bool AskYesNo(const std::string& text) override
    {
        questions.push_back(text);
        return true;
    }
    void ShowMessage(const std::string& text, MessageIcon icon) override
    {
        messages.push_back(text);
        icons.push_back(icon);
    }

    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<MessageIcon> icons;
};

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
