#include "SnippetInsertMenu.h"

#include "ui/shortcuts/MenuTagPath.h"
#include "ui/widgets/ShortcutsMenuController.h"

#include <QMenu>
#include <QToolButton>

namespace {

// The date and time codes by their tag below "Date and Time", and the date shifts below "Date Shift".
const QStringList DateCodes = { "%Y", "%m", "%d", "%H", "%M", "%S", "%z", "%Z", "%n", "%N" };
const QStringList DateShifts = { "%@+1Y%", "%@+1m%", "%@+1d%", "%@+1H%", "%@+1M%", "%@+1S%" };
const QString CursorMark = QStringLiteral("%|");
const QString ShortcutStart = QStringLiteral("%shortcut:");

QString entry(const QStringList &texts, const QList<int> &path)
{
    return path.size() == 2 ? texts.value(path.at(1) - 1) : QString();
}

} // namespace

SnippetInsertMenu::SnippetInsertMenu(ShortcutsMenuController &shortcutsMenu, Insert insert, QObject *parent)
    : QObject(parent)
    , m_shortcutsMenu(shortcutsMenu)
    , m_insert(std::move(insert))
    , m_button(new QToolButton)
    , m_autoPrintMenu(new QMenu(m_button))
{
    m_button->setObjectName(QStringLiteral("insertButton"));
    // Popped up rather than set as the button's menu: a menu set on a button counts as an item of it, and
    // the tag path of a chosen item must start at the menu's own items.
    connect(m_button, &QToolButton::clicked, this,
        [this] { m_autoPrintMenu->popup(m_button->mapToGlobal(QPoint(0, m_button->height()))); });
    m_autoPrintMenu->setObjectName(QStringLiteral("autoPrintMenu"));
    m_dateTimeMenu = addTaggedMenu(m_autoPrintMenu, DateAndTime, QStringLiteral("dateTimeMenu"));
    for (int tag = 1; tag <= DateCodes.size(); ++tag)
        addTagged(m_dateTimeMenu, tag);
    addTagged(m_autoPrintMenu, Cursor)->setObjectName(QStringLiteral("cursorMenuItem"));
    m_snippetsMenu = addTaggedMenu(m_autoPrintMenu, Shortcuts, QStringLiteral("snippetsMenu"));
    m_dateShiftMenu = addTaggedMenu(m_autoPrintMenu, DateShift, QStringLiteral("dateShiftMenu"));
    for (int tag = 1; tag <= DateShifts.size(); ++tag)
        addTagged(m_dateShiftMenu, tag);
    // The shortcut list is built as the menu opens, so it shows the tree as it is then.
    connect(m_autoPrintMenu, &QMenu::aboutToShow, this, [this] {
        m_shortcutsMenu.createShortcutsPopupMenu(
            m_snippetsMenu, [this](QAction *item) { insertSpecSymbol(item); });
    });
    reloadLocalization();
}

SnippetInsertMenu::~SnippetInsertMenu()
{
    // The button is placed into a layout, which owns it from then on.
    if (m_button && !m_button->parent())
        delete m_button;
}

QAction *SnippetInsertMenu::addTagged(QMenu *menu, int tag)
{
    QAction *item = menu->addAction(QString());
    item->setData(tag);
    connect(item, &QAction::triggered, this, [this, item] { insertSpecSymbol(item); });
    return item;
}

QMenu *SnippetInsertMenu::addTaggedMenu(QMenu *menu, int tag, const QString &objectName)
{
    auto *submenu = new QMenu(menu);
    submenu->setObjectName(objectName);
    menu->addMenu(submenu)->setData(tag);
    return submenu;
}

QString SnippetInsertMenu::textForTagPath(const QList<int> &path, const QString &title)
{
    switch (path.value(0)) {
    case DateAndTime:
        return entry(DateCodes, path);
    case Cursor:
        return CursorMark;
    case Shortcuts:
        return path.size() == 1 ? ShortcutStart + QLatin1Char('%') : ShortcutStart + title + QLatin1Char('%');
    case DateShift:
        return path.size() == 1 ? QStringLiteral("%@%") : entry(DateShifts, path);
    default:
        return QString();
    }
}

void SnippetInsertMenu::insertSpecSymbol(QAction *item)
{
    // A listed shortcut's title is its abbreviation with "&" doubled for the menu.
    const QString title = item->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    const QString text = textForTagPath(MenuTagPath::indexPathForSender(item), title);
    if (!text.isEmpty())
        m_insert(text);
}

void SnippetInsertMenu::reloadLocalization()
{
    m_button->setText(tr("Insert"));
    m_button->setAccessibleName(tr("Insert"));
    const QList<QAction *> top = m_autoPrintMenu->actions();
    const QStringList topTitles = { tr("Date and Time"), tr("Cursor"), tr("Shortcuts"), tr("Date Shift") };
    for (int i = 0; i < top.size(); ++i)
        top.at(i)->setText(topTitles.value(i));
    const QStringList dateTitles
        = { tr("Year"), tr("Month"), tr("Day"), tr("Hour"), tr("Minute"), tr("Second"), tr("Time Zone (num)"),
              tr("Time Zone (name)"), tr("Month (short name)"), tr("Month (name)") };
    const QList<QAction *> dates = m_dateTimeMenu->actions();
    for (int i = 0; i < dates.size(); ++i)
        dates.at(i)->setText(dateTitles.value(i));
    const QStringList shiftTitles = { tr("Next Year"), tr("Next Month"), tr("Next Day"), tr("Next Hour"),
        tr("Next Minute"), tr("Next Second") };
    const QList<QAction *> shifts = m_dateShiftMenu->actions();
    for (int i = 0; i < shifts.size(); ++i)
        shifts.at(i)->setText(shiftTitles.value(i));
}
