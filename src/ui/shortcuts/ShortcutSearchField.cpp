/*
 * Joins a line edit and a drop-down of four exclusive filter items into one search bar. Each text
 * edit and each choice of filter builds a SearchPredicate from the text and the current tag. That
 * predicate goes to MDict and, while it still exists, to the reminder tree. The tag numbers 1 to 4
 * also serve as positions, tag - 1, into the action group, the object names, the field list and
 * the titles, so all of these must keep one order.
 */
#include "ShortcutSearchField.h"

#include "model/MDict.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

ShortcutSearchField::ShortcutSearchField(QWidget *parent)
    : QWidget(parent)
    , m_searchField(new QLineEdit)
    , m_filterButton(new QToolButton)
    , m_filters(new QActionGroup(this))
{
    static const QStringList filterNames
        = { QStringLiteral("nameOrExpansionFilter"), QStringLiteral("nameOnlyFilter"),
              QStringLiteral("expansionOnlyFilter"), QStringLiteral("nameAndExpansionFilter") };
    setObjectName(QStringLiteral("shortcutSearchField"));
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setClearButtonEnabled(true);
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    auto *filtersMenu = new QMenu(this);
    filtersMenu->setObjectName(QStringLiteral("filtersMenu"));
    m_filterButton->setMenu(filtersMenu);
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filters->setExclusive(true);
    // Items join the group in tag order, so the action at group index tag - 1 belongs to that tag;
    // setFilterTag and reloadLocalization rely on this.
    for (int tag = NameOrExpansion; tag <= NameAndExpansion; ++tag) {
        QAction *filter = filtersMenu->addAction(QString());
        filter->setObjectName(filterNames.at(tag - 1));
        filter->setCheckable(true);
        filter->setData(tag);
        // Only the item for m_tag, NameOrExpansion at the start, begins checked.
        filter->setChecked(tag == m_tag);
        m_filters->addAction(filter);
        connect(filter, &QAction::triggered, this, [this, tag] { setFilterTag(tag); });
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_filterButton);
    layout->addWidget(m_searchField, 1);
    // textChanged's string is dropped because snippetsFilter rereads the field, so each keystroke
    // or clear reapplies the filter.
    connect(m_searchField, &QLineEdit::textChanged, this, &ShortcutSearchField::snippetsFilter);
    reloadLocalization();
}

SearchPredicate ShortcutSearchField::predicateFor(const QString &text, int tag)
{
    static const QList<SearchPredicate::Fields> fields
        = { SearchPredicate::Fields::NameOrExpansion, SearchPredicate::Fields::Name,
              SearchPredicate::Fields::Expansion, SearchPredicate::Fields::NameAndExpansion };
    // An unknown tag falls back to NameOrExpansion: tag 0 gives index -1, outside the list, so
    // value() returns the default.
    return SearchPredicate::contains(text, fields.value(tag - 1, SearchPredicate::Fields::NameOrExpansion));
}

void ShortcutSearchField::setFilterTag(int tag)
{
    // Out-of-range tags are ignored without touching the menu or the current filter.
    if (tag < NameOrExpansion || tag > NameAndExpansion)
        return;
    m_filters->actions().at(tag - 1)->setChecked(true);
    m_tag = tag;
    snippetsFilter();
}

void ShortcutSearchField::snippetsFilter()
{
    const SearchPredicate predicate = predicateFor(m_searchField->text(), m_tag);
    MDict::setPredicate(predicate);
    // The QPointer reads null once the tree is destroyed or if none was ever set, and the tree is
    // skipped then.
    if (m_reminderTree)
        m_reminderTree->setPredicate(predicate);
}

void ShortcutSearchField::reloadLocalization()
{
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setAccessibleName(tr("Search shortcuts"));
    m_filterButton->setText(tr("Filter"));
    m_filterButton->setAccessibleName(tr("Search filter"));
    const QStringList titles = { tr("\"Shortcut\" or \"Expansion\""), tr("Only \"Shortcut\""),
        tr("Only \"Expansion\""), tr("\"Shortcut\" and \"Expansion\"") };
    const QList<QAction *> filters = m_filters->actions();
    for (int i = 0; i < filters.size(); ++i)
        filters.at(i)->setText(titles.at(i));
}
