#pragma once

#include "platform/Platform.h"

#include <QString>
#include <QStringList>
#include <functional>

// An open panel that chooses one folder; new folders may be made in it.
struct FolderPanel
{
    QString title;
    // The text of the button that accepts the folder.
    QString prompt;
};

// An open panel that chooses one file, or a save panel that names one.
struct FilePanel
{
    QString title;
    // The text of the button that accepts the file; empty for the panel's own.
    QString prompt;
    // The suffixes without their dot ("ahk", "plist"), in the order the panel offers them; empty for any
    // file.
    QStringList allowedTypes;
    // The folder the panel opens in; empty for the panel's own choice.
    QString directory = {};
};

// Open and save panels that never block the caller: the chosen path arrives
// later through the callback, empty when the user cancelled. So a panel opened
// from a timer never nests an event loop.
class FilePanels
{
public:
    using Answer = std::function<void(const QString &path)>;

    virtual ~FilePanels() = default;
    virtual void chooseFolder(const FolderPanel &panel, Answer answer) = 0;
    // One existing file of the allowed types.
    virtual void chooseFile(const FilePanel &panel, Answer answer) = 0;
    // A path to write to; a name that does not end in the first allowed type gets it added.
    virtual void chooseSavePath(const FilePanel &panel, Answer answer) = 0;

    // The path a save panel answers for the name the user chose.
    static QString withAllowedSuffix(const QString &chosen, const FilePanel &panel);
};

template<> std::unique_ptr<FilePanels> Platform::createDefault<FilePanels>();
