/*
 * Fills a checkable list model with the installed applications and keeps its ticks in step with
 * the group chosen in the folders controller. The constructor starts a thread that reads and sorts
 * the desktop entries into m_installed; when it finishes, showApps appends one row per
 * application, marks the model loaded and applies the current group's names. Until then
 * groupSelected only remembers the group. Ticks the user changes reach syncActiveApps through
 * itemChanged, which writes the ticked names into the group, while m_updating keeps the
 * controller's own edits of the model from being written back.
 */
#include "AppTableController.h"

#include "model/MDict.h"
#include "ui/shortcuts/FoldersController.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QIcon>
#include <QScopedValueRollback>
#include <QSet>
#include <QThread>

namespace {

// Orders names ignoring case and breaks ties between case-equal names by case-sensitive
// comparison, so no two different names compare equal. Example: "Firefox" and "firefox" fold
// equal, so the plain compare decides and "Firefox" comes first, since 'F' sorts before 'f'.
bool byName(const QString &left, const QString &right)
{
    const int folded = left.compare(right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left < right;
}

// An absolute path is loaded as an image file; any other value is looked up as a name in the icon
// theme.
QIcon iconFor(const QString &icon)
{
    return QFileInfo(icon).isAbsolute() ? QIcon(icon) : QIcon::fromTheme(icon);
}

} // namespace

AppTableController::AppTableController(FoldersController &folders, QAbstractItemView &table, QObject *parent,
    const QStringList &applicationFolders)
    : QObject(parent)
{
    table.setModel(&m_model);
    connect(&folders, &FoldersController::groupSelected, this, &AppTableController::groupSelected);
    m_group = folders.selectedGroup();
    // Only changes the user makes are written to the group; while m_updating is set, the rows are
    // being filled or re-ticked by this controller.
    connect(&m_model, &QStandardItemModel::itemChanged, this, [this] {
        if (!m_updating)
            syncActiveApps();
    });
    // Reading every desktop entry takes a while; the window does not wait for it.
    m_loader = QThread::create([this, applicationFolders] { m_installed = appList(applicationFolders); });
    // finished is emitted on the loading thread, so showApps is queued to this object's thread and
    // builds the model there, after m_installed has been written.
    connect(m_loader, &QThread::finished, this, &AppTableController::showApps);
    m_loader->start();
}

AppTableController::~AppTableController()
{
    // The thread's lambda writes into this object, so it must end before the object goes away.
    m_loader->wait();
    delete m_loader;
}

QList<AppTableController::Application> AppTableController::appList(const QStringList &applicationFolders)
{
    QList<Application> apps;
    QSet<QString> names;
    const DesktopEntryIndex index(applicationFolders);
    for (const DesktopEntry &entry : index.entries()) {
        // The first entry with a given name wins; later entries with the same name and those
        // flagged noDisplay are skipped.
        if (!entry.noDisplay && !names.contains(entry.name)) {
            names << entry.name;
            apps << Application { entry.name, entry.icon };
        }
    }
    std::sort(apps.begin(), apps.end(),
        [](const Application &left, const Application &right) { return byName(left.name, right.name); });
    return apps;
}

void AppTableController::showApps()
{
    {
        // Any itemChanged raised while rows are built is not written back; the flag returns to its
        // earlier value at the end of the block, before groupSelected runs.
        const QScopedValueRollback updating(m_updating, true);
        for (const Application &app : std::as_const(m_installed)) {
            QStandardItem *row = makeRow(app.name, true);
            row->setData(app.icon, IconNameRole);
            row->setIcon(iconFor(app.icon));
            m_model.appendRow(row);
        }
        m_loaded = true;
    }
    // Applies the group remembered while the list was loading, now that m_loaded is true.
    groupSelected(m_group);
    emit loaded();
}

QStandardItem *AppTableController::makeRow(const QString &name, bool installed) const
{
    // A name with no installed application shows NotInstalledText, e.g. "Foo (not installed)",
    // while NameRole keeps the bare name used for matching and for writing back.
    auto *row = new QStandardItem(installed ? name : NotInstalledText.arg(name));
    row->setData(name, NameRole);
    row->setData(!installed, NotInstalledRole);
    row->setCheckable(true);
    row->setEditable(false);
    return row;
}

void AppTableController::groupSelected(const ShortcutNode::Ptr &group)
{
    m_group = group;
    // Before loading finishes the group is only stored, and showApps applies it later. A null
    // group, or one without data, unticks every row.
    if (m_loaded)
        setActiveApps(
            group && group->representedObject() ? group->representedObject()->selectedApps() : QStringList());
}

int AppTableController::rowFor(const QString &name) const
{
    // Linear search by stored name; -1 when no row has it.
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (m_model.item(row)->data(NameRole).toString() == name)
            return row;
    }
    return -1;
}

void AppTableController::setActiveApps(const QStringList &names)
{
    const QScopedValueRollback updating(m_updating, true);
    // Not-installed rows of the previous group go first, back to front, so removing a row does not
    // shift rows not yet visited.
    for (int row = m_model.rowCount() - 1; row >= 0; --row) {
        if (m_model.item(row)->data(NotInstalledRole).toBool())
            m_model.removeRow(row);
    }
    for (int row = 0; row < m_model.rowCount(); ++row) {
        QStandardItem *item = m_model.item(row);
        item->setCheckState(names.contains(item->data(NameRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
    // Each listed name without a row gets a ticked not-installed row, put before the first row
    // whose name does not sort before it, which keeps the byName order. Example: rows "Atom",
    // "Vim" and name "Nano": "Atom" sorts before, "Vim" does not, so the row goes in at index 1. A
    // name listed twice finds its new row the second time and is skipped.
    for (const QString &name : names) {
        if (rowFor(name) >= 0)
            continue;
        int row = 0;
        while (row < m_model.rowCount() && byName(m_model.item(row)->data(NameRole).toString(), name))
            ++row;
        QStandardItem *item = makeRow(name, false);
        item->setCheckState(Qt::Checked);
        m_model.insertRow(row, item);
    }
}

void AppTableController::syncActiveApps()
{
    // Nothing is written without a group or when MDict does not hold it.
    if (!m_group || !MDict::instance().holds(m_group))
        return;
    QStringList names;
    for (int row = 0; row < m_model.rowCount(); ++row) {
        const QStandardItem *item = m_model.item(row);
        // A name ticked in more than one row is written once.
        if (item->checkState() == Qt::Checked && !names.contains(item->data(NameRole).toString()))
            names << item->data(NameRole).toString();
    }
    MDict::instance().updateNode(m_group, [&names](ShortcutTreeNode &data) { data.setSelectedApps(names); });
}
