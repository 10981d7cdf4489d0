#pragma once

#include "foundation/SearchPredicate.h"
#include "model/RDict.h"

#include <QPointer>
#include <QWidget>

class QActionGroup;
class QLineEdit;
class QToolButton;

// The search field over the shortcut lists and its filter menu: what is typed filters the shortcuts by
// abbreviation, expansion or both, as the checked filter says. The filter's tag, 1 to 4, is kept here
// for the life of the window.
class ShortcutSearchField : public QWidget
{
    Q_OBJECT

public:
    enum FilterTag { NameOrExpansion = 1, NameOnly, ExpansionOnly, NameAndExpansion };

    explicit ShortcutSearchField(QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_searchField; }
    int filterTag() const { return m_tag; }

    // The predicate of a search text under a filter tag; the empty text lets everything through.
    static SearchPredicate predicateFor(const QString &text, int tag);
    // Checks the filter's item alone and applies it to the search text at once.
    void setFilterTag(int tag);
    // The reminder tree that is handed the predicate too.
    void setReminderTree(RDict *tree) { m_reminderTree = tree; }
    // Hands the shortcut tree, and the reminder tree, the predicate of the field's text and tag.
    void snippetsFilter();
    void reloadLocalization();

private:
    QLineEdit *m_searchField;
    QToolButton *m_filterButton;
    QActionGroup *m_filters;
    int m_tag = NameOrExpansion;
    QPointer<RDict> m_reminderTree;
};
