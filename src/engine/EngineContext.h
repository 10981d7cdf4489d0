#pragma once

#include "engine/TypedWord.h"
#include "model/ShortcutTreeNode.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>

class CustomEvent;
class MKModel;
class EngineEnvironment;

// What the engine's parts (the event tap, the abbreviation engine, the
// handlers of words without a shortcut) use of the engine that owns them:
// its environment, its paste queue, its typing buffer, and the reports that
// leave the engine as its signals.
// The parts know only this, never the Engine itself, so the engine's files
// include each other in one direction. A QObject, so that a step queued for
// later can tell whether the engine is still there.
class EngineContext : public QObject
{
public:
    // Posted when Delete (forward delete) is pressed in one of the program's own windows.
    static inline const QString DeleteWasPressedNotification
        = QStringLiteral("MKDeleteWasPressedNotification");
    // Posted when a hot key has been recorded: the settings show the keys anew.
    static inline const QString ReloadAllDataNotification = QStringLiteral("MKReloadAllDataNotification");
    // Posted when the word that opens the manual was typed.
    static inline const QString HelpNotification = QStringLiteral("MKOpenZimroHelpNotification");

    using QObject::QObject;

    virtual EngineEnvironment &environment() const = 0;
    // The queue of everything the engine puts into the front application.
    virtual CustomEvent &pasteQueue() const = 0;
    // The typing buffer and the hot key being recorded.
    virtual MKModel &typingModel() const = 0;

    // Hands a finished word that no shortcut matched to the handlers, in order, until one acts on it.
    virtual void wordWithoutShortcut(const TypedWord &typed) = 0;
    // Command-W was pressed while the program is in front.
    virtual void hideWindow() = 0;
    // The word that opens the character palette was typed.
    virtual void openEmojiPalette() = 0;
    // A shortcut was made from a pasted clip; it is to be shown for editing.
    virtual void editShortcut(const std::shared_ptr<ShortcutTreeNode> &node) = 0;
    // The pointer rests at the chosen screen edge: the clips list is to open at the point.
    virtual void showClipsList(const QPoint &point) = 0;
};
