/*
 * Unit tests of AXUIElementHelper and UIElementUtilities against the fake accessibility layer.
 * Elements are FakeAccessibleElement objects built with a role and an optional parent, given text
 * with selection ranges and attributes, and able to fail or to hide an attribute. Each test gets
 * new AppFakes in init, whose accessibility and workspace fakes answer the helper's queries;
 * cleanup destroys them. The tests cover which elements count as textual or lie inside a web area,
 * how selected text is built, that undeclared attributes are not read, that failures give empty
 * answers, how screen points are flipped, and which element lies under the pointer.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "engine/AXUIElementHelper.h"
#include "engine/UIElementUtilities.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeWorkspace.h"

using Ranges = QList<AccessibleTextRange>;
using Element = FakeAccessibleElement::Ref;

namespace {
Element textField(const QString &value, const Ranges &ranges)
{
    // A text field whose value is the given string and whose selection is the given list of
    // ranges.
    Element field = FakeAccessibleElement::make(Accessibility::TextFieldRole);
    field->setText(value, ranges);
    return field;
}
} // namespace

class AXUIElementHelperTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppFakes> m_fakes;
    FakeAccessibility *m_accessibility = nullptr;

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_accessibility = m_fakes->accessibility;
    }
    void cleanup() { m_fakes.reset(); }

    void textualElements_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("ancestorRoles"); // nearest first
        QTest::addColumn<bool>("textual");
        QTest::addColumn<bool>("insideWebArea");
        const QString window = QStringLiteral("AT-SPI frame");
        QTest::newRow("text field in a window")
            << Accessibility::TextFieldRole << QStringList { window } << true << false;
        QTest::newRow("text area") << Accessibility::TextAreaRole << QStringList { window } << true << false;
        QTest::newRow("static text") << Accessibility::StaticTextRole << QStringList {} << true << false;
        QTest::newRow("text field in a web page")
            << Accessibility::TextFieldRole
            << QStringList { "AT-SPI section", Accessibility::WebAreaRole, window } << false << true;
        QTest::newRow("web area itself")
            << Accessibility::WebAreaRole << QStringList { window } << false << false;
        QTest::newRow("password field")
            << Accessibility::SecureTextFieldRole << QStringList { window } << false << false;
        QTest::newRow("button") << QStringLiteral("AT-SPI push button") << QStringList { window } << false
                                << false;
    }

    void textualElements()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, ancestorRoles);
        QFETCH(bool, textual);
        QFETCH(bool, insideWebArea);
        AccessibleElementRef parent;
        // Ancestors are listed nearest first, so they are built from the end: for section, web
        // area and window, the window is made first and the section last, becoming the element's
        // parent.
        for (auto it = ancestorRoles.crbegin(); it != ancestorRoles.crend(); ++it)
            parent = FakeAccessibleElement::make(*it, parent);
        const Element element = FakeAccessibleElement::make(role, parent);
        QCOMPARE(AXUIElementHelper::isTextualElement(element), textual);
        QCOMPARE(AXUIElementHelper::isChildOfWebArea(element), insideWebArea);
    }

    void selectedText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Ranges>("ranges");
        QTest::addColumn<QVariant>("singleRange"); // empty: not declared
        QTest::addColumn<QString>("selected");
        // Ranges are start and length: {1, 2} gives "12" and {5, 3} gives "567", joined as
        // "12567".
        QTest::newRow("two and three characters give five")
            << "0123456789" << Ranges { { 1, 2 }, { 5, 3 } } << QVariant() << "12567";
        // No ranges in the list, so the single range attribute {3, 2} is used instead and gives
        // "34".
        QTest::newRow("an empty list falls back to the one range")
            << "0123456789" << Ranges {} << QVariant::fromValue(AccessibleTextRange { 3, 2 }) << "34";
        QTest::newRow("no ranges at all") << "0123456789" << Ranges {} << QVariant() << "";
        // {1, 10} on "abc" is cut to "bc"; {7, 2} starts past the end and adds nothing.
        QTest::newRow("range past the end is cut")
            << "abc" << Ranges { { 1, 10 }, { 7, 2 } } << QVariant() << "bc";
        // The emoji counts as one code point though it takes two UTF-16 units, so {1, 2} gives the
        // emoji and "b".
        QTest::newRow("ranges count code points")
            << QString::fromUtf8("a😀bc") << Ranges { { 1, 2 } } << QVariant() << QString::fromUtf8("😀b");
    }

    void selectedText()
    {
        QFETCH(QString, value);
        QFETCH(Ranges, ranges);
        QFETCH(QVariant, singleRange);
        QFETCH(QString, selected);
        const Element field = textField(value, ranges);
        if (singleRange.isValid())
            field->setAttribute(Accessibility::SelectedTextRangeAttribute, singleRange);
        QCOMPARE(AXUIElementHelper::selectedTextForElement(field), selected);
    }

    // The element would answer, but does not list the attribute: it is never asked.
    void undeclaredAttributeIsNeverRead()
    {
        const Element field = FakeAccessibleElement::make(Accessibility::TextFieldRole);
        field->setAttribute(
            Accessibility::SelectedTextRangesAttribute, QVariant::fromValue(Ranges { { 0, 2 } }));
        field->setUndeclaredAttribute(Accessibility::ValueAttribute, "secret");
        QCOMPARE(AXUIElementHelper::selectedTextForElement(field), QString());
        QVERIFY(!UIElementUtilities::valueOfAttribute(Accessibility::ValueAttribute, field).isValid());
        // The read counts show the ranges were asked for once and the hidden value never.
        QCOMPARE(field->readCount(Accessibility::ValueAttribute), 0);
        QCOMPARE(field->readCount(Accessibility::SelectedTextRangesAttribute), 1);
    }

    void failedQueriesAnswerNone()
    {
        const Element field = textField("abc", { { 0, 3 } });
        field->setSettable(Accessibility::ValueAttribute, true);
        QVERIFY(AXUIElementHelper::isEditableElement(field));
        // From here every query on the element fails, so the same field that was editable above
        // answers no to every question.
        field->setFailing(true);
        QVERIFY(!AXUIElementHelper::isEditableElement(field));
        QVERIFY(!AXUIElementHelper::isTextualElement(field));
        QCOMPARE(AXUIElementHelper::selectedTextForElement(field), QString());
        // A null element yields no attribute names.
        QVERIFY(!UIElementUtilities::attributeNamesOfUIElement(nullptr));
    }

    void screenPointConversion_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("converted");
        // The primary screen 1920 x 1080, a second one of 1280 x 1024 to its right.
        QTest::newRow("primary screen") << QPointF(10, 10) << QPointF(10, 1069);
        QTest::newRow("second screen uses its own height") << QPointF(2000, 100) << QPointF(2000, 923);
        QTest::newRow("left edge belongs to the screen") << QPointF(1920, 0) << QPointF(1920, 1023);
        QTest::newRow("top edge does not") << QPointF(10, 1080) << QPointF(0, 0);
        QTest::newRow("outside every screen") << QPointF(-5, 5) << QPointF(0, 0);
    }

    void screenPointConversion()
    {
        QFETCH(QPointF, point);
        QFETCH(QPointF, converted);
        const QList<QRectF> screens { { 0, 0, 1920, 1080 }, { 1920, 0, 1280, 1024 } };
        // The y axis is flipped within the screen holding the point: on the primary screen 1080 -
        // 1 - 10 = 1069, and on the second 1024 - 1 - 100 = 923; a point on no screen becomes 0,0.
        QCOMPARE(UIElementUtilities::carbonScreenPointFromCocoaScreenPoint(point, screens), converted);
    }

    void elementOverMouseIsAskedOfTheApplicationThere()
    {
        FakeWorkspace *workspace = m_fakes->workspace;
        const Element field = textField("abc", {});
        // The fake accessibility answers this field for pid 42.
        m_accessibility->setElementAt(42, field);
        workspace->setPointerPosition({ 300, 200 });
        // No application lies under the pointer yet, so there is nothing to ask.
        QVERIFY(!AXUIElementHelper::elementOverMouse()); // nothing under the pointer
        workspace->setApplicationUnderPointer({ "Sorrel", "sorrel", 42, false });
        QCOMPARE(AXUIElementHelper::elementOverMouse(), AccessibleElementRef(field));
        // The fake records the points it was asked about: the pointer position was passed on
        // unchanged.
        QCOMPARE(m_accessibility->askedPoints(), QList<QPoint>({ { 300, 200 } }));
        // Same pid, but marked as this program itself, so no element is returned.
        workspace->setApplicationUnderPointer({ "Tallowfen", "tallowfen", 42, true });
        QVERIFY(!AXUIElementHelper::elementOverMouse());
    }
};

TALLOWFEN_TEST_MAIN(AXUIElementHelperTest)
#include "tst_axuielementhelper.moc"
