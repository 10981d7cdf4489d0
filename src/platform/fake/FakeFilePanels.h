#pragma once

#include "platform/FilePanels.h"

#include <QList>

// Records every panel; a test answers the pending ones when it wants to.
class FakeFilePanels : public FilePanels
{
public:
    enum class Kind { Folder, File, SavePath };
    struct Shown
    {
        Kind kind;
        QString title;
        QString prompt;
        QStringList allowedTypes;
        QString directory = {};
    };

    static FakeFilePanels *install();

    void chooseFolder(const FolderPanel &panel, Answer answer) override;
    void chooseFile(const FilePanel &panel, Answer answer) override;
    void chooseSavePath(const FilePanel &panel, Answer answer) override;

    const QList<Shown> &shown() const { return m_shown; }
    // Answers the oldest open panel with the path (empty: Cancel), which a save panel completes
    // with its suffix as the real one does; false when none is open.
    bool answer(const QString &path);

private:
    QList<Shown> m_shown;
    QList<Answer> m_pending;
};
