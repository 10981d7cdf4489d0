/*
 * Tests the storage items behind clips, notes and scripts. It covers where each keeps its name
 * file, and how a clip checks its written size against the MSettings limit and warns through the
 * fake alerts. It also covers how names and texts are written and read back, how RTFImageResizer
 * shrinks pictures in styled names, and how items round-trip through the keyed archiver. Each test
 * gets a fresh temporary folder and fresh fakes, and item<T>() makes an item of any class pointed
 * at a file in that folder. The archived classes are registered once for the whole test case,
 * before any archive is read.
 */
#include "AppFakes.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "model/NoteDescription.h"
#include "model/RTFImageResizer.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "platform/fake/FakeAlerts.h"

#include <QBuffer>
#include <QImage>

namespace {

// Encodes a solid red picture of the given size as PNG bytes, for tests that need real image data
// of a known size.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QSize pictureSize(const StyledText &text)
{
    // Bytes that don't decode, or no picture at all, give a null image whose size is 0 by 0.
    return QImage::fromData(text.pictures().value(0).data).size();
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // A missing file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class StorageItemsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Made anew in init() and deleted in cleanup(), so each test writes into an empty folder.
    QTemporaryDir *m_dir = nullptr;
    FakeAlerts *m_alerts = nullptr;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Creates an item of the given class whose file path is the named file in the test folder;
    // nothing is written yet.
    template<class Item> QSharedPointer<Item> item(const QString &fileName)
    {
        auto made = QSharedPointer<Item>::create();
        made->setFilePath(path(fileName));
        return made;
    }

private slots:
    void initTestCase()
    {
        // Silences the model's debug logging.
        QLoggingCategory::setFilterRules("tallowfen.model.debug=false");
        // Must run before any test that unarchives items, so that fromArchivable knows the
        // classes.
        StorageRegistry::registerArchivedClasses();
    }

    void init()
    {
        m_dir = new QTemporaryDir;
        m_fakes = std::make_unique<AppFakes>();
        m_alerts = m_fakes->alerts;
    }

    void cleanup()
    {
        delete m_dir;
        m_fakes.reset();
    }

    void nameFilesLieBesideTheTextFiles()
    {
        // Clip and note name files add _desc before the extension; a script's name file swaps
        // .scpt for .txt.
        QCOMPARE(item<StringDescription>("17.rtfd")->descriptionPath(), path("17_desc.rtfd"));
        QCOMPARE(item<NoteDescription>("4.rtfd")->descriptionPath(), path("4_desc.rtfd"));
        QCOMPARE(item<ScriptDescription>("Script3.scpt")->descriptionPath(), path("Script3.txt"));
    }

    void clipSizeWarning_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warns");

        QTest::newRow("megabytes above the limit") << quint64(2'000'000) << 1 << "MB"
                                                   << "1.91 MB" << true;
        // A size shown in a larger unit than the limit's warns whatever the numbers: 1.91 MB
        // against a 5000 KB limit.
        QTest::newRow("a larger unit than the limit's") << quint64(2'000'000) << 5000 << "KB"
                                                        << "1.91 MB" << true;
        QTest::newRow("below the limit") << quint64(3000) << 20 << "MB"
                                         << "2.93 KB" << false;
        // 1024 bytes do not move to kilobytes, so only a larger count does, and 1024 against a
        // 1000-byte limit warns.
        QTest::newRow("exactly 1024 bytes stay bytes") << quint64(1024) << 1000 << "Bytes"
                                                       << "1024.00 Bytes" << true;
        QTest::newRow("kilobytes within the limit") << quint64(1500) << 2 << "KB"
                                                    << "1.46 KB" << false;
        // Megabytes are the largest unit: 3 GiB shows as 3072.00 MB, below the 5000 MB limit.
        QTest::newRow("gigabytes stay megabytes") << quint64(3) * 1024 * 1024 * 1024 << 5000 << "MB"
                                                  << "3072.00 MB" << false;
        // With no unit set there is never a warning, whatever the size.
        QTest::newRow("no unit, no limit") << quint64(2'000'000) << 1 << ""
                                           << "1.91 MB" << false;
    }

    void clipSizeWarning()
    {
        QFETCH(quint64, bytes);
        QFETCH(int, limit);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QFETCH(bool, warns);
        // The limit is stored in 16 bits; every row's limit fits.
        MSettings::instance().setClipsSize(quint16(limit));
        MSettings::instance().setClipsBytes(unit);

        // Formatting the size both returns the text and, when the limit is passed, shows the
        // alert.
        QCOMPARE(StringDescription().humanReadableStringFromBytes(bytes), text);
        QCOMPARE(m_alerts->shown().size(), warns ? 1 : 0);
        if (warns) {
            const Alert &alert = m_alerts->shown().first();
            QCOMPARE(alert.title, "Warning");
            QCOMPARE(alert.text, "Clip Size Exceeded");
            QCOMPARE(alert.buttons, QStringList { "OK" });
        }
    }

    void clipTextIsWrittenToItsFileAndItsSizeChecked()
    {
        MSettings::instance().setClipsSize(10);
        MSettings::instance().setClipsBytes("Bytes");
        QList<const void *> modified;
        // Records which object each StringModifiedNotification names.
        NotificationCenter::defaultCenter().addObserver(
            StorageItem::StringModifiedNotification, [&](const Notification &n) { modified << n.object; });

        auto clip = item<StringDescription>("0.rtfd");
        clip->setString(StyledSamples::aPictureB());
        QCOMPARE(clip->string(), StyledSamples::aPictureB());
        // The clip file holds an archive of the styled text, which unarchivedText reads back
        // unchanged.
        QCOMPARE(StyledItem::unarchivedText(fileContents(clip->filePath())), StyledSamples::aPictureB());
        // Exactly one notification, naming the clip itself.
        QCOMPARE(modified, QList<const void *> { clip.data() });
        QCOMPARE(m_alerts->shown().size(), 1); // the archive is far above 10 bytes

        auto note = item<NoteDescription>("1.rtfd");
        note->setString(StyledSamples::bold("note"));
        QCOMPARE(note->string(), StyledSamples::bold("note"));
        // Writing a note's text runs no size check, so the alert count stays 1.
        QCOMPARE(m_alerts->shown().size(), 1); // notes are not checked
    }

    void missingFilesReadAsAbsent()
    {
        auto clip = item<StringDescription>("9.rtfd");
        // Items whose files don't exist report no text and no name, rather than empty values.
        QVERIFY(!clip->string());
        QVERIFY(!clip->name());
        auto script = item<ScriptDescription>("Script9.scpt");
        QVERIFY(!script->script());
        QVERIFY(!script->name());
    }

    void plainNamesAreUtf8AndStyledNamesKeepTheirStyle()
    {
        auto note = item<NoteDescription>("0.rtfd");
        note->setName(PlainOrStyledText(QString("Grüße 😀")));
        QVERIFY(!note->isAttributed());
        // A plain name is stored as raw UTF-8, including characters outside the basic plane.
        QCOMPARE(fileContents(note->descriptionPath()), QString("Grüße 😀").toUtf8());
        QCOMPARE(*note->name()->plain(), "Grüße 😀");

        StyledText styled = StyledSamples::bold("pic ");
        styled.append(StyledText::fromPicture({ png(320, 64), "wide.png" }));
        note->setName(PlainOrStyledText(styled));
        QVERIFY(note->isAttributed());
        const StyledText stored = *note->name()->styled();
        QCOMPARE(stored.string(), styled.string());
        QVERIFY(stored.attributesAt(0).bold);
        // The 320 by 64 picture is halved to 160 by 32, the same result resizePicturesFor gives
        // for a 32 by 32 bound below.
        QCOMPARE(pictureSize(stored), QSize(160, 32));
        // The resized picture takes the resizer's own attachment name in place of wide.png.
        QCOMPARE(stored.pictures().first().fileName, RTFImageResizer::UpdatedAttachmentName);
    }

    void anAbsentNameWritesNothingButIsStillAnnounced()
    {
        auto clip = item<StringDescription>("0.rtfd");
        clip->setName(PlainOrStyledText(StyledSamples::bold("old")));
        int modified = 0;
        NotificationCenter::defaultCenter().addObserver(
            StorageItem::StringModifiedNotification, [&](const Notification &) { ++modified; });

        // A null name keeps the stored styled name and the attributed flag, yet still posts one
        // notification.
        clip->setName(std::nullopt);
        QVERIFY(clip->isAttributed());
        QCOMPARE(clip->name()->styled()->string(), "old");
        QCOMPARE(modified, 1);

        auto script = item<ScriptDescription>("Script0.scpt");
        script->setName(QString("old"));
        script->setName(std::nullopt);
        QCOMPARE(script->name(), "old");
        // The script's two setName calls add two notifications to the clip's one.
        QCOMPARE(modified, 3);
    }

    void scriptsKeepTheirTextAndNameInUtf8()
    {
        auto script = item<ScriptDescription>("Script0.scpt");
        script->setScript("echo «ünïcode»");
        script->setName(QString("ünïcode"));
        QCOMPARE(script->script(), "echo «ünïcode»");
        QCOMPARE(script->name(), "ünïcode");
        // The script file holds the script text as UTF-8.
        QCOMPARE(fileContents(script->filePath()), QString("echo «ünïcode»").toUtf8());
    }

    void resizedPictures_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QSize>("expected");

        // The shorter side is scaled to 32 with the ratio kept: 320x64 by 0.5 gives 160x32, and
        // 10x40 by 3.2 gives 32x128.
        QTest::newRow("wide: the height becomes 32") << png(320, 64) << QSize(160, 32);
        QTest::newRow("tall and small: the width becomes 32") << png(10, 40) << QSize(32, 128);
        QTest::newRow("extremely thin: kept") << png(1, 400) << QSize(1, 400);
        QTest::newRow("not an image: kept") << QByteArray("no picture") << QSize(0, 0);
    }

    void resizedPictures()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QSize, expected);
        StyledText text("x");
        text.append(StyledText::fromPicture({ picture, "p.png" }));

        const StyledText resized = RTFImageResizer::resizePicturesFor(text, { 32, 32 });
        QCOMPARE(resized.string(), text.string());
        QCOMPARE(pictureSize(resized), expected);
        // When the picture size did not change, the whole text, picture bytes included, must come
        // back equal.
        if (expected == QImage::fromData(picture).size())
            QCOMPARE(resized, text);
    }

    void invalidImagesAreNotResized()
    {
        // A null image logs this warning and comes back null.
        QTest::ignoreMessage(QtWarningMsg, "Invalid Image");
        QVERIFY(RTFImageResizer::imageResize(QImage(), { 32, 32 }).isNull());
        // imageResize fills the given size exactly, ratio not kept: 4 by 2 becomes 8 by 8.
        QCOMPARE(RTFImageResizer::imageResize(QImage::fromData(png(4, 2)), { 8, 8 }).size(), QSize(8, 8));
    }

    void itemsComeBackFromTheArchiveEqualAndWithEveryField()
    {
        auto clip = item<StringDescription>("3.rtfd");
        clip->setDateModified(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC));
        clip->setIsAttributed(true);
        clip->setContext(QVariantList { "text/html", "text/plain" });
        clip->setDate("14-03-2026 AT 09:26");
        clip->setApplication("Kate");
        clip->setInfo("RTF");
        clip->setCid(";3");
        auto script = item<ScriptDescription>("Script1.scpt");
        script->setLanguageType("Shell");

        // Both items are archived in one list, so one archive must restore both classes.
        const QVariantList archived { clip->toArchivable(), script->toArchivable() };
        const Result<QVariant> back
            = KeyedUnarchiver::unarchiveObject(*KeyedArchiver::archivedData(archived));
        // Shows the unarchive error text if decoding fails.
        QVERIFY2(back.ok(), qPrintable(back.error()));
        // fromArchivable must restore each item's own class; the casts below are null otherwise.
        const auto clipBack
            = StorageItem::fromArchivable(back->toList().at(0)).dynamicCast<StringDescription>();
        const auto scriptBack
            = StorageItem::fromArchivable(back->toList().at(1)).dynamicCast<ScriptDescription>();
        QVERIFY(clipBack && scriptBack);
        QVERIFY(clipBack->isEqual(*clip));
        QCOMPARE(clipBack->filePath(), clip->filePath());
        QCOMPARE(clipBack->dateModified(), clip->dateModified());
        QVERIFY(clipBack->isAttributed());
        QCOMPARE(clipBack->context(), clip->context());
        QCOMPARE(clipBack->date(), clip->date());
        QCOMPARE(clipBack->application(), "Kate");
        QCOMPARE(clipBack->info(), "RTF");
        QCOMPARE(clipBack->cid(), ";3");
        QCOMPARE(scriptBack->languageType(), "Shell");
        QVERIFY(scriptBack->isEqual(*script));
        QCOMPARE(scriptBack->filePath(), script->filePath());
        // An application never set comes back null, not merely empty.
        QVERIFY(scriptBack->application().isNull());
    }

    void equalityIsTheTextFileOfOneClass()
    {
        auto a = item<StringDescription>("0.rtfd");
        auto b = item<StringDescription>("1.rtfd");
        a->setString(StyledText("same"));
        b->setString(StyledText("same"));
        // The same text in different files is not equal.
        QVERIFY(!a->isEqual(*b));
        // A fresh item on the same file of the same class is equal, though its text was never set.
        QVERIFY(a->isEqual(*item<StringDescription>("0.rtfd")));
        // The same file seen as a note is not equal to the clip.
        QVERIFY(!a->isEqual(*item<NoteDescription>("0.rtfd")));
    }
};

TALLOWFEN_TEST_MAIN(StorageItemsTest)
#include "tst_storageitems.moc"
