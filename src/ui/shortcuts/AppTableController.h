#pragma once

#include "model/ShortcutTreeNode.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <QObject>
#include <QStandardItemModel>

class FoldersController;
class QAbstractItemView;
class QThread;

// The application list of the group panel: a row with a check box for every
// application installed for the user or the system (desktop entries shown in
// menus), sorted by name, ticked where the selected group lists the
// application. Ticking or clearing a box writes the ticked names into the
// group. A name the group lists that no installed application has stays, as
// a ticked row marked as not installed, so nothing the user chose is lost.
class AppTableController : public QObject
{
    Q_OBJECT

public:
    static inline const QString NotInstalledText = QStringLiteral("%1 (not installed)");
    enum Role {
        // The application's name as groups store it (the untranslated Name=).
        NameRole = Qt::UserRole + 1,
        // Icon= of the desktop entry.
        IconNameRole,
        // Whether the row stands for a name no installed application has.
        NotInstalledRole,
    };

    struct Application
    {
        QString name;
        QString icon;
    };

    // Reads the desktop entries of the folders on a thread of its own, once.
    AppTableController(FoldersController &folders, QAbstractItemView &table, QObject *parent = nullptr,
        const QStringList &applicationFolders = DesktopEntryIndex::applicationFolders());
    ~AppTableController() override;

    // The applications the folders hold, one per name, sorted by name ignoring case; entries kept
    // out of menus are left out.
    static QList<Application> appList(const QStringList &applicationFolders);

    QStandardItemModel &model() { return m_model; }
    bool isLoaded() const { return m_loaded; }

    // Ticks exactly the rows of these names, adding rows for names that are not installed.
    void setActiveApps(const QStringList &names);
    // The ticked names become the selected group's application names.
    void syncActiveApps();

signals:
    void loaded();

private:
    void showApps();
    void groupSelected(const ShortcutNode::Ptr &group);
    int rowFor(const QString &name) const;
    QStandardItem *makeRow(const QString &name, bool installed) const;

    QStandardItemModel m_model;
    ShortcutNode::Ptr m_group;
    QThread *m_loader = nullptr;
    QList<Application> m_installed;
    bool m_loaded = false;
    bool m_updating = false;
};
