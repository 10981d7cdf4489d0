#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "backup/BackupItem.h"
#include "backup/BackupSchedule.h"
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"
#include "platform/linux/AutostartLoginItems.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

// The whole program driven from the keyboard alone, as a user without a mouse
// would: the Settings tab's key, the pane list, Tab into a pane, mnemonics,
// and a folder typed into the folder panel.
class BackupE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;

    static bool keys(const QStringList &keys)
    {
        return DesktopTools::xdotool(QStringList { "key" } + keys).ok();
    }

    // The name of the window that has the keyboard.
    static QString focusedWindowName()
    {
        return QString::fromUtf8(DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output)
            .trimmed();
    }

    // Shows the Settings tab with its key and waits until its window has the keyboard.
    static bool showSettings()
    {
        if (!keys({ "ctrl+alt+6" }))
            return false;
        // The key reaches the program through its grab; give it the moment to act before more keys follow.
        QTest::qWait(500);
        return DesktopTools::waitFor([] { return focusedWindowName() == "Tallowfen"; });
    }

    static QString visibleWindowNames()
    {
        const QList<QByteArray> ids = DesktopTools::xdotool({ "search", "--onlyvisible", "--name", "." })
                                          .output.trimmed()
                                          .split('\n');
        QStringList names;
        for (const QByteArray &id : ids)
            names << QString::fromUtf8(
                DesktopTools::xdotool({ "getwindowname", QString::fromUtf8(id) }).output)
                         .trimmed();
        return names.join(" | ") + " / focus: " + focusedWindowName();
    }

    // Waits for the window of that title and gives it the keyboard.
    static bool focusWindow(const QString &title)
    {
        return DesktopTools::xdotool(
            { "search", "--sync", "--onlyvisible", "--name", "^" + title + "$", "windowfocus", "--sync" })
            .ok();
    }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The live preferences as the running program last wrote them.
    static OrderedDict preferences()
    {
        return PropertyList::readFile(BackupItem::livePath(BackupItem::General)).value.value<OrderedDict>();
    }

    // Every file below the folder with its contents, by relative path; links are not followed.
    static QMap<QString, QByteArray> tree(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(
            folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), contents(path));
        }
        return files;
    }

private slots:
    void init() { QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error())); }

    void cleanup() { QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log())); }

    void loginBoxWritesTheAutostartEntry()
    {
        const QString entry = AutostartLoginItems::autostartFolder() + "tallowfen.desktop";
        QVERIFY(!QFile::exists(entry));
        QVERIFY2(showSettings(), qPrintable(focusedWindowName()));
        // The pane list has the keyboard with General selected; Tab goes to the pane's first box.
        QVERIFY(keys({ "Tab", "space" }));
        QVERIFY2(DesktopTools::waitFor([&] { return QFile::exists(entry); }), qPrintable(m_tallowfen.log()));
        QVERIFY(contents(entry).contains("Exec="));

        QVERIFY(keys({ "space" }));
        QVERIFY2(DesktopTools::waitFor([&] { return !QFile::exists(entry); }), qPrintable(m_tallowfen.log()));
    }

    void backupNowCopiesTheLiveItemsIntoTheTypedFolder()
    {
        QTemporaryDir chosen;
        QVERIFY2(showSettings(), qPrintable(focusedWindowName()));
        // "b" selects the Backup row; then Manual, the local folder, and Backup now.
        QVERIFY(keys({ "b" }));
        QTest::qWait(200);
        QVERIFY(keys({ "alt+m" }));
        // A mnemonic clicks its button a moment later, and Backup now is enabled only by that click.
        QTest::qWait(400);
        QVERIFY(keys({ "alt+l", "alt+b" }));
        QVERIFY2(focusWindow("Backup Location"), qPrintable(visibleWindowNames()));
        // A trailing slash: the panel's completion has nothing to offer in an empty folder.
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", chosen.path() + "/" }).ok());
        QVERIFY(keys({ "Return" }));

        const QString storages = chosen.filePath(BackupItem::fileName(BackupItem::Storages));
        const QList<BackupItem::Kind> files { BackupItem::General, BackupItem::Shortcuts };
        QVERIFY2(DesktopTools::waitFor([&] {
            return QFileInfo(storages).isDir()
                && std::all_of(files.begin(), files.end(), [&](BackupItem::Kind kind) {
                       return QFile::exists(chosen.filePath(BackupItem::fileName(kind)));
                   });
        }),
            qPrintable(m_tallowfen.log()));
        const QString shortcuts = BackupItem::fileName(BackupItem::Shortcuts);
        QCOMPARE(contents(chosen.filePath(shortcuts)), contents(BackupItem::livePath(BackupItem::Shortcuts)));
        // The finished backup stores its date in the live preferences after their copy was made.
        const QString general = BackupItem::fileName(BackupItem::General);
        QVERIFY2(DesktopTools::waitFor(
                     [] { return preferences().contains(BackupSchedule::PreviousBackupDateKey); }),
            qPrintable(m_tallowfen.log()));
        OrderedDict live = preferences();
        live.remove(BackupSchedule::PreviousBackupDateKey);
        QCOMPARE(PropertyList::readFile(chosen.filePath(general)).value.value<OrderedDict>(), live);
        const QMap<QString, QByteArray> liveStorages = tree(BackupItem::livePath(BackupItem::Storages));
        QVERIFY(!liveStorages.isEmpty());
        QCOMPARE(tree(storages), liveStorages);
        QCOMPARE(
            QDir(chosen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
    }
};

TALLOWFEN_E2E_MAIN(BackupE2ETest)
#include "tst_backup_e2e.moc"
