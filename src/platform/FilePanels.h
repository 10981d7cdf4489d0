#pragma once

#include "platform/Platform.h"

#include <QString>
#include <functional>

// An open panel that chooses one folder; new folders may be made in it.
struct FolderPanel
{
    QString title;
    // The text of the button that accepts the folder.
    QString prompt;
};

// Open panels that never block the caller: the chosen path arrives later
// through the callback, empty when the user cancelled. So a panel opened from
// a timer never nests an event loop.
class FilePanels
{
public:
    using Answer = std::function<void(const QString &path)>;

    virtual ~FilePanels() = default;
    virtual void chooseFolder(const FolderPanel &panel, Answer answer) = 0;
};

template<> std::unique_ptr<FilePanels> Platform::createDefault<FilePanels>();
