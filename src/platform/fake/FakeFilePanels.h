#pragma once

#include "platform/FilePanels.h"

#include <QList>

// Records every panel; a test answers the pending ones when it wants to.
class FakeFilePanels : public FilePanels
{
public:
    static FakeFilePanels *install();

    void chooseFolder(const FolderPanel &panel, Answer answer) override;

    const QList<FolderPanel> &shown() const { return m_shown; }
    // Answers the oldest open panel with the path (empty: Cancel); false when none is open.
    bool answer(const QString &path);

private:
    QList<FolderPanel> m_shown;
    QList<Answer> m_pending;
};
