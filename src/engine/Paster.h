#pragma once

#include "engine/EventTap.h"
#include "engine/TypedWord.h"
#include "model/PlainOrStyledText.h"

#include <optional>

// The abbreviation engine. Typed characters build the word in the typing
// buffer; a delimiter closes it, and a word that names a shortcut for the
// application in front is erased and replaced by the shortcut's expansion.
// Text picked from the menus goes through the same mark-up and paste.
class Paster : public EventTap
{
public:
    static inline const QString EmojiWord = QStringLiteral(";emo");
    static inline const QString HelpExpansion = QStringLiteral("%hotkey:help%");
    static inline const QString PreferencesExpansion = QStringLiteral("%hotkey:preferences%");
    static inline const QStringList Delimiters
        = { QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\r"), QStringLiteral("\n") };

    using EventTap::EventTap;

    void charReceived(const QString &text) override;
    // Applies one key's text to the word: a delimiter finishes it, Delete and the editing keys edit it,
    // anything else is appended.
    void addCharToWord(const QString &text);
    // Handles the word in the buffer, finished by the delimiter in the application.
    void onTypeFillClipShortCut(const QString &delimiter, const QString &forApp);
    void clearCurBuffer() override;
    // Pastes a text picked from a menu through the mark-up, without erasing anything.
    void OnMenuClickPateClipShortcutNotes(const std::optional<PlainOrStyledText> &text);

    // The steps of a paste in place of a typed word, for the handlers of words without a shortcut too.
    // The Delete presses that erase the word and the delimiter the application has already received.
    static int erasureOf(const QString &word);
    // Erases the word and the delimiter that ended it, where the application took the delimiter.
    static void eraseWord(EngineContext &engine, const QString &word, const QString &delimiter);
    // Replaces the word by the expansion built through the mark-up, followed by the delimiter when the
    // word's shortcut asks for it and the application took it (Return as the line break "\n" that Linux
    // applications insert), puts the caret at its cursor mark and plays the sound.
    static void pasteExpansion(
        EngineContext &engine, const TypedWord &typed, const PlainOrStyledText &expansion);
    // Plays the expansion sound once the queued pastes have run.
    static void beepAfterPaste(EngineContext &engine);

private:
    void expand(const TypedWord &typed, const PlainOrStyledText &expansion);
};
