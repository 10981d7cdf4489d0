#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The title of a shortcut in the status menu: label, abbreviation and expansion on one line, cut to at most
// Limit UTF-16 units of text, and the parts the menu colours.
struct ShortcutMenuTitle
{
    static constexpr int Limit = 50;

    // Each part as shown: the label with the space after it (empty when there is no label), the
    // abbreviation, and the space before the expansion with the expansion.
    QString label;
    QString abbreviation;
    QString expansion;

    QString text() const { return label + abbreviation + expansion; }
    QStringList parts() const { return { label, abbreviation, expansion }; }

    // An absent label leaves the label part out; the shown texts are chosen by the caller.
    static ShortcutMenuTitle compose(
        const std::optional<QString> &label, const QString &abbreviation, const QString &expansion);
    // Line feeds and tabs become spaces, then each pair of spaces one space.
    static QString oneLine(const QString &text);
    // The first `length` units, one less where the cut would split a surrogate pair.
    static QString cut(const QString &text, qsizetype length);
    // A text fit for a menu item: "&" doubled, so it is no mnemonic, and tabs as spaces.
    static QString menuText(QString text);
};
