#pragma once

#include <QString>
#include <optional>

// A clip code typed as a word: ";" and the position of a clip in the clip
// history (0 the newest), or of a run of clips, with what else the code asks.
//
//   ;N      pastes clip N
//   ;N-M    pastes clips N to M, each followed by a line feed (N < M)
//   ;NtM    the same, each followed by a tab
//   ;xN     pastes clip N and removes it from the history
//   ;Ns     pastes clip N and makes a new shortcut of it
//
// Every number is one or more ASCII digits and nothing else, so ";)", ";ab"
// or ";yes" are no clip codes and typing them never pastes a clip.
struct ClipCode
{
    enum class Action { Paste, PasteAndRemove, PasteAndMakeShortcut };

    static inline const QString Prefix = QStringLiteral(";");

    // The code the word stands for in a history of clipCount clips; absent when the word is no clip code or
    // names a clip the history does not have.
    static std::optional<ClipCode> parse(const QString &word, qsizetype clipCount);

    qsizetype first = 0;
    qsizetype last = 0;
    // Follows each clip of a run; empty for a single clip.
    QString separator;
    Action action = Action::Paste;

    bool operator==(const ClipCode &other) const = default;
};
