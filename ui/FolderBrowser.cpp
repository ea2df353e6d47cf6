/*
 * Asks for a folder with Qt's directory dialog and returns its absolute path with the platform's
 * separators.
 */
#include "FolderBrowser.h"

#include <QDir>
#include <QFileDialog>

std::optional<std::string> CFolderBrowser::BrowseForFolder(QWidget* owner, const std::string& title,
                                                           const std::string& initialFolder)
{
    const QString chosen = QFileDialog::getExistingDirectory(owner, QString::fromStdString(title),
                                                             QString::fromStdString(initialFolder),
                                                             QFileDialog::ShowDirsOnly);
    // The dialog returns an empty string when the user cancels.
    if (chosen.isEmpty())
        return std::nullopt;
    // On Windows, C:/work/out becomes C:\work\out.
    return QDir::toNativeSeparators(QDir(chosen).absolutePath()).toStdString();
}
