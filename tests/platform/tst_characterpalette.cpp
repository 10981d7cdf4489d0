/*
 * Checks which character-map program DesktopCharacterMap::open starts. Each row writes small shell
 * scripts named after some of the programs into a temporary folder and makes that folder the whole
 * PATH. The test then reads which script ran from a marker file the script writes. PATH is saved
 * once and restored after every test, because both tests replace it.
 */
#include "TestMain.h"
#include "platform/linux/DesktopCharacterMap.h"

#include <QFile>

// Runs the character map against a PATH of stand-in programs that only say they were started.
class CharacterPaletteTest : public QObject
{
    Q_OBJECT

    QByteArray m_path;

    void installStandIn(const QString &dir, const QString &program)
    {
        QFile script(dir + '/' + program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The arg call fills %1 with the program name and %2 with the folder, so the script writes
        // its own name into "started" in that same folder.
        script.write(QStringLiteral("#!/bin/sh\necho %1 > \"%2/started\"\n").arg(program, dir).toUtf8());
        script.close();
        // Without the owner execute bit, a search of PATH would not treat the script as a runnable
        // program.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

private slots:
    void initTestCase() { m_path = qgetenv("PATH"); }
    void cleanup() { qputenv("PATH", m_path); }

    void startsTheFirstMapOnThePath_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started");
        // Whatever set is installed, gnome-characters is preferred, then gucharmap, then
        // kcharselect.
        QTest::newRow("all three") << QStringList { "kcharselect", "gucharmap", "gnome-characters" }
                                   << "gnome-characters";
        QTest::newRow("no gnome map") << QStringList { "kcharselect", "gucharmap" } << "gucharmap";
        QTest::newRow("kde map only") << QStringList { "kcharselect" } << "kcharselect";
    }

    void startsTheFirstMapOnThePath()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        QTemporaryDir dir;
        for (const QString &program : installed)
            installStandIn(dir.path(), program);
        qputenv("PATH", dir.path().toUtf8());

        QVERIFY(DesktopCharacterMap().open().ok());
        QFile marker(dir.filePath("started"));
        // The program runs on its own, so the test polls. The size check waits until echo has
        // written, not just until the file was created.
        QTRY_VERIFY(marker.exists() && marker.size() > 0);
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(marker.readAll()).trimmed(), started);
    }

    void withoutAMapItSaysWhatToInstall()
    {
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toUtf8());
        const Result<void> opened = DesktopCharacterMap().open();
        QVERIFY(!opened.ok());
        // The error text must name every entry of Programs, so the user learns all the choices.
        for (const QString &package : DesktopCharacterMap::Programs)
            QVERIFY(opened.error().contains(package));
    }
};

TALLOWFEN_TEST_MAIN(CharacterPaletteTest)
#include "tst_characterpalette.moc"
