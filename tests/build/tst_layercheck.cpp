/*
 * Runs scripts/check-layers as a child process and judges it only by its standard output and exit
 * code. initTestCase copies src/ once into a temporary folder. Each case plants small files there
 * through plant(), which records their paths for cleanup(). A tree the rules allow must give no
 * output and exit code 0. Each planted forbidden include must give exit code 1 and exactly one
 * reported line containing the expected text.
 */
#include "TestMain.h"

#include <QDirIterator>
#include <QProcess>

// scripts/check-layers runs on a temporary copy of src/ with files planted
// in it and taken out again after each case, so the real tree is never touched.
class LayerCheckTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_copy;
    // Path of the copied src/ inside m_copy; it is set in initTestCase and is empty before then.
    QString m_src;
    // Absolute paths of the files planted in the current case, in planting order, so that
    // cleanup() can remove them.
    QStringList m_planted;

    // Writes the file into the copy; it goes after the test function.
    bool plant(const QString &path, const QByteArray &text)
    {
        // The path is recorded before the write, so cleanup() also removes a file that was only
        // partly written.
        m_planted << m_src + QLatin1Char('/') + path;
        return writeFile(m_planted.last(), text);
    }

    // The default values, exit code -1 and empty output, stand for a run that did not finish in
    // time.
    struct CheckRun
    {
        int exitCode = -1;
        QString output;
    };

    // Recreates each regular file under `from` at the same relative place under `to`. For example,
    // from ".../src" and source ".../src/model/A.h", mid(from.size()) gives "/model/A.h", which is
    // appended to `to`. The copy stops at the first folder or file that fails.
    static bool copyTree(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to + source.mid(from.size());
            // QFile::copy does not overwrite, so a target that already exists also counts as a
            // failure.
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
                return false;
        }
        return true;
    }

    // Creates any missing folders first; a failed mkpath shows up as the open failing. WriteOnly
    // truncates an existing file. Success means every byte was written.
    static bool writeFile(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    // The folder to check is the script's only argument. Only stdout is read, so anything the
    // script writes to stderr never reaches the comparisons.
    static CheckRun runCheck(const QString &src)
    {
        QProcess check;
        check.start(QStringLiteral(TALLOWFEN_SOURCE_DIR "/scripts/check-layers"), { src });
        // After sixty seconds the run counts as failed and returns {} (exit code -1, no output).
        if (!check.waitForFinished(60000))
            return {};
        return { check.exitCode(), QString::fromUtf8(check.readAllStandardOutput()) };
    }

private slots:
    void initTestCase()
    {
        // The assignment inside the call sets m_src as a side effect. If the copy fails, QVERIFY
        // here stops the whole test object, because every case depends on the copy.
        QVERIFY(copyTree(QStringLiteral(TALLOWFEN_SOURCE_DIR "/src"), m_src = m_copy.filePath("src")));
    }

    // Runs after each test function and after each data row, so each row starts from the unaltered
    // copy.
    void cleanup()
    {
        for (const QString &path : std::as_const(m_planted)) {
            QFile::remove(path);
            // rmdir only removes an empty folder, so a folder that existed in the copy, or one
            // still holding another planted file, stays. Because paths are removed in planting
            // order, the last file in a shared new folder is the one that lets the folder go.
            QDir().rmdir(QFileInfo(path).path()); // a folder made for the planted file alone
        }
        m_planted.clear();
    }

    // The shell joins the rooms and may use all of the engine.
    void theShellMayIncludeEveryRoom()
    {
        QVERIFY(plant("ui/settings/PlantedPane.h", "#pragma once\n"));
        QVERIFY(plant("engine/PlantedTap.h", "#pragma once\n"));
        QVERIFY(plant("ui/shell/Planted.cpp",
            "#include \"ui/settings/PlantedPane.h\"\n#include \"engine/PlantedTap.h\"\n"));
        // One planted file reaches two rooms and the engine, and the run must still report
        // nothing.
        const CheckRun run = runCheck(m_src);
        QCOMPARE(run.output, QString());
        QCOMPARE(run.exitCode, 0);
    }

    // Checks the real src/ tree rather than the copy, so the tree as committed must satisfy the
    // rules.
    void theTreeItselfPasses()
    {
        const CheckRun run = runCheck(QStringLiteral(TALLOWFEN_SOURCE_DIR "/src"));
        QCOMPARE(run.output, QString());
        QCOMPARE(run.exitCode, 0);
    }

    // A file is planted with one include; a header it includes from src/ is planted too.
    void plantedIncludeFails_data()
    {
        // plantedHeader is left empty where the include names no file under src/ (system and Qt
        // headers, a macro, a misspelt folder). expected only has to be a substring of the output.
        QTest::addColumn<QString>("plantedFile");
        QTest::addColumn<QString>("include");
        QTest::addColumn<QString>("plantedHeader");
        QTest::addColumn<QString>("expected");

        QTest::newRow("model includes a window") << "model/Planted.h"
                                                 << "\"ui/shell/PlantedWindow.h\""
                                                 << "ui/shell/PlantedWindow.h"
                                                 << "model includes ui/shell/PlantedWindow.h of the layer ui";
        QTest::newRow("upward by a relative path")
            << "foundation/Planted.cpp"
            << "\"../web/PlantedClient.h\""
            << "web/PlantedClient.h"
            << "foundation includes web/PlantedClient.h of the layer web";
        QTest::newRow("Xlib in the engine")
            << "engine/Planted.cpp"
            << "<X11/Xlib.h>" << QString() << "desktop header <X11/Xlib.h> above src/platform/";
        QTest::newRow("xcb in a window")
            << "ui/shell/Planted.cpp"
            << "<xcb/xcb.h>" << QString() << "desktop header <xcb/xcb.h> above src/platform/";
        QTest::newRow("X11 implementation in the model")
            << "model/Planted.cpp"
            << "\"platform/x11/PlantedX11.h\""
            << "platform/x11/PlantedX11.h"
            << "platform/x11/PlantedX11.h may be included only under src/platform/";
        QTest::newRow("a fake in the program")
            << "platform/linux/Planted.cpp"
            << "\"platform/fake/PlantedFake.h\""
            << "platform/fake/PlantedFake.h"
            << "platform/fake/PlantedFake.h may be included only under src/platform/fake/";
        QTest::newRow("a misspelt layer folder") << "wbe/Planted.cpp"
                                                 << "<QString>" << QString() << "src/wbe/ is no layer";
        QTest::newRow("a window in angle brackets")
            << "model/Planted.h"
            << "<ui/shell/PlantedWindow.h>"
            << "ui/shell/PlantedWindow.h"
            << "model includes ui/shell/PlantedWindow.h of the layer ui";
        QTest::newRow("an include through a macro")
            << "model/Planted.cpp"
            << "PLANTED_HEADER" << QString() << "through the macro PLANTED_HEADER";
        QTest::newRow("a .hpp header reaching up")
            << "engine/Planted.hpp"
            << "\"ui/shell/PlantedWindow.h\""
            << "ui/shell/PlantedWindow.h"
            << "engine includes ui/shell/PlantedWindow.h of the layer ui";
        QTest::newRow("an .inl file reaching up")
            << "platform/Planted.inl"
            << "\"model/PlantedModel.h\""
            << "model/PlantedModel.h"
            << "platform includes model/PlantedModel.h of the layer model";
        QTest::newRow("web beside the model") << "web/Planted.cpp"
                                              << "\"model/PlantedModel.h\""
                                              << "model/PlantedModel.h"
                                              << "web includes model/PlantedModel.h of the layer model";
        QTest::newRow("backup beside the engine")
            << "backup/Planted.cpp"
            << "\"engine/PlantedEngine.h\""
            << "engine/PlantedEngine.h"
            << "backup includes engine/PlantedEngine.h of the layer engine";
        QTest::newRow("a widget in the engine")
            << "engine/Planted.cpp"
            << "<QMenu>" << QString() << "engine includes the Qt Widgets header <QMenu>";
        QTest::newRow("a room includes another")
            << "ui/storagetabs/Planted.cpp"
            << "\"ui/settings/PlantedPane.h\""
            << "ui/settings/PlantedPane.h"
            << "the room ui/storagetabs includes ui/settings/PlantedPane.h of the room ui/settings";
        QTest::newRow("the shared widgets include the shell")
            << "ui/widgets/Planted.h"
            << "\"ui/shell/PlantedWindow.h\""
            << "ui/shell/PlantedWindow.h"
            << "the room ui/widgets includes ui/shell/PlantedWindow.h of the room ui/shell";
        QTest::newRow("a room reaches into the engine")
            << "ui/settings/Planted.cpp"
            << "\"engine/PlantedTap.h\""
            << "engine/PlantedTap.h"
            << "the room ui/settings includes engine/PlantedTap.h; rooms reach the engine through";
        QTest::newRow("a misspelt room folder") << "ui/setings/Planted.cpp"
                                                << "<QString>" << QString() << "src/ui/setings/ is no room";
    }

    void plantedIncludeFails()
    {
        QFETCH(QString, plantedFile);
        QFETCH(QString, include);
        QFETCH(QString, plantedHeader);
        QFETCH(QString, expected);

        // The header is planted first so that the include points at a file that exists. The
        // failure must then come from the layer rule and not from a missing file.
        if (!plantedHeader.isEmpty())
            QVERIFY(plant(plantedHeader, "#pragma once\n"));
        // The planted file holds a single include line. For example, the include "<QMenu>" gives
        // the content "#include <QMenu>\n".
        QVERIFY(plant(plantedFile, "#include " + include.toUtf8() + '\n'));

        const CheckRun run = runCheck(m_src);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(expected), qPrintable(run.output));
        // Exactly one newline means the planted file produced one report and nothing else in the
        // copy was flagged.
        QCOMPARE(run.output.count(QLatin1Char('\n')), 1);
    }
};

TALLOWFEN_TEST_MAIN(LayerCheckTest)
#include "tst_layercheck.moc"
