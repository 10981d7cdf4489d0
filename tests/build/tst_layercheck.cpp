#include "TestMain.h"

#include <QDirIterator>
#include <QProcess>

// scripts/check-layers runs on a temporary copy of src/ with one file
// planted in it, so the real tree is never touched.
class LayerCheckTest : public QObject
{
    Q_OBJECT

private:
    struct CheckRun
    {
        int exitCode = -1;
        QString output;
    };

    static bool copyTree(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to + source.mid(from.size());
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
                return false;
        }
        return true;
    }

    static bool writeFile(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    static CheckRun runCheck(const QString &src)
    {
        QProcess check;
        check.start(QStringLiteral(TALLOWFEN_SOURCE_DIR "/scripts/check-layers"), { src });
        if (!check.waitForFinished(60000))
            return {};
        return { check.exitCode(), QString::fromUtf8(check.readAllStandardOutput()) };
    }

private slots:
    void theTreeItselfPasses()
    {
        const CheckRun run = runCheck(QStringLiteral(TALLOWFEN_SOURCE_DIR "/src"));
        QCOMPARE(run.output, QString());
        QCOMPARE(run.exitCode, 0);
    }

    // A file is planted with one include; a header it includes from src/ is planted too.
    void plantedIncludeFails_data()
    {
        QTest::addColumn<QString>("plantedFile");
        QTest::addColumn<QString>("include");
        QTest::addColumn<QString>("plantedHeader");
        QTest::addColumn<QString>("expected");

        QTest::newRow("model includes a window")
            << "model/Planted.h" << "\"ui/shell/PlantedWindow.h\"" << "ui/shell/PlantedWindow.h"
            << "model includes ui/shell/PlantedWindow.h of the higher layer ui";
        QTest::newRow("upward by a relative path")
            << "foundation/Planted.cpp" << "\"../web/PlantedClient.h\"" << "web/PlantedClient.h"
            << "foundation includes web/PlantedClient.h of the higher layer web";
        QTest::newRow("Xlib in the engine") << "engine/Planted.cpp" << "<X11/Xlib.h>" << QString()
                                            << "desktop header <X11/Xlib.h> above src/platform/";
        QTest::newRow("xcb in a window") << "ui/shell/Planted.cpp" << "<xcb/xcb.h>" << QString()
                                         << "desktop header <xcb/xcb.h> above src/platform/";
        QTest::newRow("X11 implementation in the model")
            << "model/Planted.cpp" << "\"platform/x11/PlantedX11.h\"" << "platform/x11/PlantedX11.h"
            << "platform/x11/PlantedX11.h may be included only under src/platform/";
        QTest::newRow("a fake in the program")
            << "platform/linux/Planted.cpp" << "\"platform/fake/PlantedFake.h\"" << "platform/fake/PlantedFake.h"
            << "platform/fake/PlantedFake.h may be included only under src/platform/fake/";
        QTest::newRow("a misspelt layer folder")
            << "wbe/Planted.cpp" << "<QString>" << QString() << "src/wbe/ is no layer";
    }

    void plantedIncludeFails()
    {
        QFETCH(QString, plantedFile);
        QFETCH(QString, include);
        QFETCH(QString, plantedHeader);
        QFETCH(QString, expected);

        QTemporaryDir copy;
        const QString src = copy.filePath(QStringLiteral("src"));
        QVERIFY(copyTree(QStringLiteral(TALLOWFEN_SOURCE_DIR "/src"), src));
        if (!plantedHeader.isEmpty())
            QVERIFY(writeFile(src + QLatin1Char('/') + plantedHeader, "#pragma once\n"));
        QVERIFY(writeFile(src + QLatin1Char('/') + plantedFile, "#include " + include.toUtf8() + '\n'));

        const CheckRun run = runCheck(src);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(expected), qPrintable(run.output));
        QCOMPARE(run.output.count(QLatin1Char('\n')), 1);
    }
};

TALLOWFEN_TEST_MAIN(LayerCheckTest)
#include "tst_layercheck.moc"
