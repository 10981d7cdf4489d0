/*
 * Tests that styled text survives keyed archiving and that damaged archives are refused with an
 * error. Texts go to property-list bytes through KeyedArchiver and come back through
 * KeyedUnarchiver, and are then checked for equality, kept sharing and decoding time. For the
 * hostile cases, ArchiveEditor splits an archive into its top dictionary and its object table and
 * lets a case rewrite fields or add objects by index. It then reassembles the archive, and
 * unarchive turns that into XML for the unarchiver. sampleInsideArrays builds nested archives that
 * test the nesting limit from both sides.
 */
#include "TestMain.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/PropertyList.h"
#include "foundation/StyledText.h"
#include "foundation/StyledTextArchiving.h"

#include <QElapsedTimer>

namespace {

// Wraps an index into the object table as a property-list UID, the form archive fields use to
// refer to other objects.
QVariant uid(quint64 value)
{
    return QVariant::fromValue(PlistUid { value });
}

// "a" bold and red, a picture, "b" as a centred link in a named font.
StyledText sample()
{
    TextAttributes bold;
    bold.bold = true;
    bold.foreground = QColor(200, 10, 10);
    StyledText text("a", bold);
    // The explicit size of 11 keeps the bytes after the embedded zero, where a C-string
    // constructor would stop.
    text.append(StyledText::fromPicture({ QByteArray("\x89PNG\r\n\0fake", 11), "pic.png" }));
    TextAttributes link;
    link.link = "https://example.org/";
    link.fontFamily = "Serif";
    link.fontSize = 13.5;
    link.alignment = Qt::AlignHCenter;
    link.background = QColor(0, 0, 255, 128);
    link.italic = link.underline = link.strikeOut = true;
    text.append(StyledText("b", link));
    return text;
}

// The archive of a value as a property list, open to the edits of a hostile writer.
class ArchiveEditor
{
public:
    // The archiver's result is dereferenced, so the value must be one it accepts. The object table
    // is copied out so that edits collect in m_objects until archive() puts them back.
    explicit ArchiveEditor(const QVariant &root)
        : m_archive(*KeyedArchiver::archivedPropertyList(root))
        , m_objects(m_archive.value("$objects").toList())
    { }

    quint64 root() const
    {
        return m_archive.value("$top").value<OrderedDict>().value("root").value<PlistUid>().value;
    }
    void setRoot(quint64 index)
    {
        // Replaces the whole $top dictionary, so any other top-level keys are dropped.
        m_archive.insert("$top", QVariant::fromValue(OrderedDict { { "root", uid(index) } }));
    }

    // The objects of the class, in the order of the object table.
    QList<quint64> objectsOf(const QString &className) const
    {
        QList<quint64> found;
        for (qsizetype i = 0; i < m_objects.size(); ++i) {
            // An entry without $class, or one that is not a dictionary, yields class index 0. The
            // check below skips it, so only archived objects are matched.
            const quint64 classIndex = fields(quint64(i)).value("$class").value<PlistUid>().value;
            if (classIndex && fields(classIndex).value("$classname") == className)
                found.append(quint64(i));
        }
        return found;
    }
    // An out-of-range index or a non-dictionary entry gives an empty OrderedDict, because
    // QList::value and QVariant::value fall back to defaults.
    OrderedDict fields(quint64 index) const { return m_objects.value(qsizetype(index)).value<OrderedDict>(); }
    void setField(quint64 index, const QString &key, const QVariant &value)
    {
        OrderedDict object = fields(index);
        object.insert(key, value);
        // Writes back through operator[], so unlike fields() this needs an index inside the table.
        m_objects[qsizetype(index)] = QVariant::fromValue(object);
    }
    void removeField(quint64 index, const QString &key)
    {
        OrderedDict object = fields(index);
        object.remove(key);
        m_objects[qsizetype(index)] = QVariant::fromValue(object);
    }
    quint64 append(const QVariant &object)
    {
        m_objects.append(object);
        // The new object's index, ready to be wrapped with uid() as a reference.
        return quint64(m_objects.size() - 1);
    }

    QVariant archive() const
    {
        // Works on a copy, so the editor can keep producing archives after further edits.
        OrderedDict archive = m_archive;
        archive.insert("$objects", m_objects);
        return QVariant::fromValue(archive);
    }

private:
    OrderedDict m_archive;
    QVariantList m_objects;
};

// The archive of the sample inside `levels` arrays, the outer ones added by hand.
QVariant sampleInsideArrays(int levels)
{
    // The sample is archived inside a one-element array, so the root's class is the array class
    // that every added level reuses.
    ArchiveEditor editor(QVariantList { QVariant::fromValue(sample()) });
    const QVariant arrayClass = editor.fields(editor.root()).value("$class");
    for (int i = 1; i < levels; ++i) {
        // Each new array holds a UID of the current root and then becomes the root, one level
        // deeper. With levels 3 this adds two arrays to the archived one.
        const quint64 outer = editor.append(QVariant::fromValue(
            OrderedDict { { "NS.objects", QVariantList { uid(editor.root()) } }, { "$class", arrayClass } }));
        editor.setRoot(outer);
    }
    return editor.archive();
}

Result<QVariant> unarchive(const QVariant &archive)
{
    // The unarchiver reads bytes, so the edited property list goes through XML first. That
    // conversion is dereferenced and must succeed.
    return KeyedUnarchiver::unarchiveObject(*PropertyList::toXml(archive));
}

} // namespace

class StyledTextArchivingTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsEveryAttribute_data()
    {
        QTest::addColumn<StyledText>("text");
        QTest::newRow("empty") << StyledText();
        QTest::newRow("plain") << StyledText("plain 😀");
        QTest::newRow("styled with a picture") << sample();
        // Two appended pictures with equal data and name, so a repeated picture must come back as
        // two.
        StyledText pictures = StyledText::fromPicture({ "one", "1.png" });
        pictures.append(StyledText::fromPicture({ "one", "1.png" }));
        QTest::newRow("a picture twice in one run") << pictures;
    }
    void roundTripKeepsEveryAttribute()
    {
        QFETCH(StyledText, text);
        auto data = KeyedArchiver::archivedData(QVariant::fromValue(text));
        QVERIFY2(data, qPrintable(data.error()));
        auto back = KeyedUnarchiver::unarchiveObject(*data);
        QVERIFY2(back, qPrintable(back.error()));
        // The value must come back typed as StyledText, not as a generic container, before it is
        // compared.
        QCOMPARE(back->metaType(), QMetaType::fromType<StyledText>());
        QVERIFY(back->value<StyledText>() == text);
    }

    void archivedAsItsOwnClass()
    {
        ArchiveEditor editor(QVariant::fromValue(sample()));
        // Exactly one StyledText object, the root. The sample's three pieces (letter, picture,
        // letter) each archive as a run.
        QCOMPARE(editor.objectsOf(StyledTextArchiving::StyledTextClass), QList<quint64>({ editor.root() }));
        QCOMPARE(editor.objectsOf(StyledTextArchiving::RunClass).size(), 3);
        const OrderedDict text = editor.fields(editor.root());
        // The class entry lists the class chain from StyledText up to NSObject.
        QCOMPARE(editor.fields(text.value("$class").value<PlistUid>().value).value("$classes"),
            QVariant(QVariantList { "StyledText", "NSObject" }));
    }

    void aSharedTextStaysShared()
    {
        const StyledText text = sample();
        // A copy shares its data with the original, while equal is built separately. The archiver
        // keeps one object for the shared pair, so two are expected below.
        const StyledText copy = text;
        const StyledText equal = sample(); // equal value, separate object
        const QVariantList list { QVariant::fromValue(text), QVariant::fromValue(copy),
            QVariant::fromValue(equal) };
        QCOMPARE(ArchiveEditor(list).objectsOf(StyledTextArchiving::StyledTextClass).size(), 2);

        auto back = KeyedUnarchiver::unarchiveObject(*KeyedArchiver::archivedData(list));
        QVERIFY2(back, qPrintable(back.error()));
        const QVariantList texts = back->toList();
        QCOMPARE(texts.size(), 3);
        const StyledText first = texts.at(0).value<StyledText>();
        QVERIFY(first == text);
        // Sharing is restored on the way back, but the separately built equal text stays a
        // separate object.
        QVERIFY(first.isSharedWith(texts.at(1).value<StyledText>()));
        QVERIFY(texts.at(2).value<StyledText>() == text);
        QVERIFY(!first.isSharedWith(texts.at(2).value<StyledText>()));
    }

    // A clip copied from a page of many links: reading it back must not grow
    // with the square of its runs (10,000 runs once took many seconds).
    void aTextOfManyRunsReadsBackQuickly()
    {
        StyledText text;
        for (int i = 0; i < 10'000; ++i) {
            TextAttributes link;
            // Alternating between a link and no link keeps neighbouring runs distinct, which the
            // count check below confirms.
            link.link = i % 2 ? QStringLiteral("https://example.org/%1").arg(i) : QString();
            text.append(StyledText(QStringLiteral("w%1 ").arg(i), link));
        }
        QCOMPARE(text.runs().size(), 10'000);
        const auto data = KeyedArchiver::archivedData(QVariant::fromValue(text));
        QVERIFY2(data, qPrintable(data.error()));
        // Only the unarchiving is timed, not the building or archiving of the text.
        QElapsedTimer timer;
        timer.start();
        const auto back = KeyedUnarchiver::unarchiveObject(*data);
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(back, qPrintable(back.error()));
        QVERIFY(back->value<StyledText>() == text);
        // Linear decoding takes a small fraction of this even on a loaded machine.
        QVERIFY2(elapsed < 3000, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
    }

    void nestingUpToTheLimitIsRead()
    {
        // 61 arrays, the text, its array of runs and a run: 64 levels.
        auto back = unarchive(sampleInsideArrays(61));
        // 61 is one level below the over-deep row of hostileArchivesGiveErrors, so the limit is
        // pinned from both sides.
        QVERIFY2(back, qPrintable(back.error()));
    }

    void hostileArchivesGiveErrors_data()
    {
        QTest::addColumn<QVariant>("archive"); // bytes or a property list
        const QVariant text = QVariant::fromValue(sample());
        const QByteArray data = *KeyedArchiver::archivedData(text);
        // Two thirds of valid bytes, stored as a QByteArray so that hostileArchivesGiveErrors
        // takes the byte path.
        QTest::newRow("truncated") << QVariant(data.left(data.size() * 2 / 3));

        // Each row edits a fresh archive of the sample. The edit receives the root index and the
        // run indices in table order.
        auto edited = [&](auto edit) {
            ArchiveEditor editor(text);
            edit(editor, editor.root(), editor.objectsOf(StyledTextArchiving::RunClass));
            return editor.archive();
        };
        QTest::newRow("reference out of range")
            << edited([](ArchiveEditor &e, quint64 root, auto) { e.setField(root, "runs", uid(999)); });
        QTest::newRow("text containing itself")
            << edited([](ArchiveEditor &e, quint64 root, auto) { e.setField(root, "runs", uid(root)); });
        // One array more than nestingUpToTheLimitIsRead, so 65 levels.
        QTest::newRow("over-deep") << sampleInsideArrays(62);
        QTest::newRow("run longer than the string")
            << edited([](ArchiveEditor &e, quint64, auto runs) { e.setField(runs.last(), "length", 100); });
        QTest::newRow("empty run") << edited(
            [](ArchiveEditor &e, quint64, auto runs) { e.setField(runs.last(), "length", 0); });
        QTest::newRow("picture on a letter") << edited([](ArchiveEditor &e, quint64, auto runs) {
            e.setField(runs.first(), "picture", QByteArray("x"));
        });
        QTest::newRow("length that is no integer") << edited(
            [](ArchiveEditor &e, quint64, auto runs) { e.setField(runs.first(), "length", "one"); });
        QTest::newRow("colour that is no colour") << edited([](ArchiveEditor &e, quint64, auto runs) {
            e.setField(runs.first(), "foreground", "not a colour");
        });
        QTest::newRow("run that is a string") << edited([](ArchiveEditor &e, quint64 root, auto) {
            // Swaps the runs array's content for the text's string object, so the array holds a
            // string where runs belong.
            const quint64 runsArray = e.fields(root).value("runs").value<PlistUid>().value;
            e.setField(runsArray, "NS.objects", QVariantList { e.fields(root).value("string") });
        });
        QTest::newRow("string that is data") << edited(
            [](ArchiveEditor &e, quint64 root, auto) { e.setField(root, "string", QByteArray("a")); });
        QTest::newRow("no string") << edited(
            [](ArchiveEditor &e, quint64 root, auto) { e.removeField(root, "string"); });
    }
    void hostileArchivesGiveErrors()
    {
        QFETCH(QVariant, archive);
        // Raw bytes go straight to the unarchiver, and property lists are first turned into XML.
        const auto result = archive.typeId() == QMetaType::QByteArray
            ? KeyedUnarchiver::unarchiveObject(archive.toByteArray())
            : unarchive(archive);
        QVERIFY(!result);
        // Failure alone is not enough: the error must carry a message.
        QVERIFY(!result.error().isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(StyledTextArchivingTest)
#include "tst_styledtextarchiving.moc"
