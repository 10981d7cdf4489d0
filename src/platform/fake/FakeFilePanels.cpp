#include "FakeFilePanels.h"

FakeFilePanels *FakeFilePanels::install()
{
    auto panels = std::make_unique<FakeFilePanels>();
    FakeFilePanels *raw = panels.get();
    Platform::install<FilePanels>(std::move(panels));
    return raw;
}

void FakeFilePanels::chooseFolder(const FolderPanel &panel, Answer answer)
{
    m_shown << panel;
    m_pending << answer;
}

bool FakeFilePanels::answer(const QString &path)
{
    if (m_pending.isEmpty())
        return false;
    Answer answer = m_pending.takeFirst();
    if (answer)
        answer(path);
    return true;
}
