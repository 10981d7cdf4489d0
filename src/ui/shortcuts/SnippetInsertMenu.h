#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QToolButton>
#include <functional>

class QAction;
class QMenu;
class ShortcutsMenuController;

// The "Insert" button by the expansion editors and its menu of snippet mark-up: date and time codes, the
// cursor mark, references to other shortcuts (the list is built as the menu opens) and date shifts. Each
// item's tag, and the tags of the items above it, choose the text it inserts.
class SnippetInsertMenu : public QObject
{
    Q_OBJECT

public:
    enum TopTag { DateAndTime = 1, Cursor = 2, Shortcuts = 3, DateShift = 4 };
    using Insert = std::function<void(const QString &text)>;

    // Chosen texts go to `insert`; `shortcutsMenu` lists the shortcuts each time the menu opens.
    SnippetInsertMenu(ShortcutsMenuController &shortcutsMenu, Insert insert, QObject *parent = nullptr);
    ~SnippetInsertMenu() override;

    QToolButton *button() const { return m_button; }

    // The mark-up of an item by its tag path, top-level tag first; `title` is the item's own title, the
    // abbreviation of a listed shortcut. Unknown paths give the empty text.
    static QString textForTagPath(const QList<int> &path, const QString &title);
    // Inserts the mark-up of the chosen item.
    void insertSpecSymbol(QAction *item);
    void reloadLocalization();

private:
    QAction *addTagged(QMenu *menu, int tag);
    QMenu *addTaggedMenu(QMenu *menu, int tag, const QString &objectName);

    ShortcutsMenuController &m_shortcutsMenu;
    Insert m_insert;
    QPointer<QToolButton> m_button;
    QMenu *m_autoPrintMenu;
    QMenu *m_dateTimeMenu;
    QMenu *m_snippetsMenu;
    QMenu *m_dateShiftMenu;
};
