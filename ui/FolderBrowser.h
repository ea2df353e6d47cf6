#pragma once
// The "..." folder browser of the Generate Class dialog: offers only
// file-system folders, starts at the given folder and returns a full path
// or nothing.

#include <optional>
#include <string>

class QWidget;

class IFolderBrowser {
public:
    virtual ~IFolderBrowser() = default;
    virtual std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& title,
                                                       const std::string& initialFolder) = 0;
};

class CFolderBrowser : public IFolderBrowser {
public:
    std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& title,
                                               const std::string& initialFolder) override;
};
