/*
 * Each panel call records what was shown and queues its answer callback, and answer() gives a path
 * to the oldest queued callback. Folder panels record no types or directory, and save panels
 * record no directory.
 */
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
    m_shown << Shown { Kind::Folder, panel.title, panel.prompt, {} };
    m_pending << answer;
}

void FakeFilePanels::chooseFile(const FilePanel &panel, Answer answer)
{
    m_shown << Shown { Kind::File, panel.title, panel.prompt, panel.allowedTypes, panel.directory };
    m_pending << answer;
}

void FakeFilePanels::chooseSavePath(const FilePanel &panel, Answer answer)
{
    m_shown << Shown { Kind::SavePath, panel.title, panel.prompt, panel.allowedTypes };
    // The save panel's callback is wrapped so that the path passes through withAllowedSuffix with
    // the panel's settings before it reaches the caller.
    m_pending << [panel, answer](const QString &path) {
        if (answer)
            answer(withAllowedSuffix(path, panel));
    };
}

bool FakeFilePanels::answer(const QString &path)
{
    if (m_pending.isEmpty())
        return false;
    Answer answer = m_pending.takeFirst();
    // A null callback still closes its panel.
    if (answer)
        answer(path);
    return true;
}
