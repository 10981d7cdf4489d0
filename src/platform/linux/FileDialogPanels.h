#pragma once

#include "platform/FilePanels.h"

class QFileDialog;

class FileDialogPanels : public FilePanels
{
public:
    void chooseFolder(const FolderPanel &panel, Answer answer) override;
    void chooseFile(const FilePanel &panel, Answer answer) override;
    void chooseSavePath(const FilePanel &panel, Answer answer) override;

private:
    // A dialog of Qt's own, which honours the title and the accept button's text on every desktop.
    static QFileDialog *newDialog(const QString &objectName, const QString &title, const QString &prompt);
    // Opens the dialog; its one chosen path, passed through `chosen`, or an empty one for Cancel, is the
    // answer.
    static void open(QFileDialog *dialog, Answer answer, std::function<QString(const QString &)> chosen = {});
    static QString nameFilter(const QStringList &types);
};
