/*
 * Checks SelectionTargets::mimeTypes, which turns the targets an X selection owner offers into
 * pairs: the MIME type to publish and the target to request for it. Plain text comes from a named
 * text type when one is offered, and otherwise from UTF8_STRING. Protocol targets and Latin-1 text
 * are dropped, and other types keep their offered order, each listed once.
 */
#include "TestMain.h"
#include "platform/x11/SelectionTargets.h"

using Type = SelectionTargets::Type;
Q_DECLARE_METATYPE(QList<Type>)

class SelectionTargetsTest : public QObject
{
    Q_OBJECT

private slots:
    void targetsBecomeMimeTypes_data()
    {
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QList<Type>>("types");

        const QString utf8 = "text/plain;charset=utf-8";
        // Both plain-text types are read through UTF8_STRING, with the charset one first.
        QTest::newRow("only UTF8_STRING stands for both plain-text types") << QStringList { "TARGETS",
            "UTF8_STRING" } << QList<Type> { { utf8, "UTF8_STRING" }, { "text/plain", "UTF8_STRING" } };
        QTest::newRow("named plain-text types are asked for by name")
            << QStringList { "TIMESTAMP", "TARGETS", "MULTIPLE", "text/html", "UTF8_STRING", "STRING", "TEXT",
                   "text/plain;charset=utf-8", "text/plain" }
            << QList<Type> { { "text/html", "text/html" }, { utf8, utf8 }, { "text/plain", "text/plain" } };
        // The named type comes first, as it was offered; the missing type falls back to
        // UTF8_STRING.
        QTest::newRow("one named, one from UTF8_STRING") << QStringList { "text/plain",
            "UTF8_STRING" } << QList<Type> { { "text/plain", "text/plain" }, { utf8, "UTF8_STRING" } };
        // The second image/png is dropped, as are SAVE_TARGETS and PIXMAP.
        QTest::newRow("pictures and private types kept in order, transfer targets left out")
            << QStringList { "image/png", "SAVE_TARGETS", "PIXMAP", "application/x-qt-image", "image/png" }
            << QList<Type> { { "image/png", "image/png" },
                   { "application/x-qt-image", "application/x-qt-image" } };
        QTest::newRow("Latin-1 text alone is not offered")
            << QStringList { "TARGETS", "STRING", "COMPOUND_TEXT" } << QList<Type> {};
        QTest::newRow("nothing offered") << QStringList {} << QList<Type> {};
        QTest::newRow("the password managers' hint is kept, so a secret copy is known and put back as one")
            << QStringList { "UTF8_STRING", "x-kde-passwordManagerHint" }
            << QList<Type> { { utf8, "UTF8_STRING" }, { "text/plain", "UTF8_STRING" },
                   { "x-kde-passwordManagerHint", "x-kde-passwordManagerHint" } };
    }

    void targetsBecomeMimeTypes()
    {
        QFETCH(QStringList, targets);
        QFETCH(QList<Type>, types);
        QCOMPARE(SelectionTargets::mimeTypes(targets), types);
    }
};

TALLOWFEN_TEST_MAIN(SelectionTargetsTest)
#include "tst_selectiontargets.moc"
