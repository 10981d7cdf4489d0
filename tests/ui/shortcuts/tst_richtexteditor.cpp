/*
 * Tests the rich-text shortcut editor and the helpers around it. It covers the placeholder drawn
 * while the editor is empty and unfocused, Ctrl+Tab focus movement, size and family changes across
 * selected runs, and hyperlink building together with the link window. It also covers the font
 * toolbar, which reads and writes the editor's formatting. writeRuns and runSizes work as a pair:
 * the first inserts two-letter runs of one point size each and selects the document, and the
 * second reads one size back per run, so both must agree on that run width. Toolbar tests attach a
 * MyFontManager to an editor, drive it through its named child widgets and actions, then inspect
 * the document with a QTextCursor.
 */
#include "Controls.h"
#include "TestMain.h"
#include "WidgetPixels.h"
#include "foundation/Hyperlink.h"
#include "foundation/StyledTextDocument.h"
#include "ui/shortcuts/AutosizingSegmented.h"
#include "ui/shortcuts/MyFontManager.h"
#include "ui/widgets/LinkController.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fills the editor with runs of the given sizes, one letter each, and selects all of it.
void writeRuns(TextViewWithPlaceHolder &editor, const QList<int> &sizes)
{
    // The cursor works on the document directly, so insertion does not depend on where the
    // editor's own caret is.
    QTextCursor cursor(editor.document());
    for (int size : sizes) {
        QTextCharFormat format;
        format.setFontPointSize(size);
        // Each run is the two letters "ab" at its size, and runSizes depends on that width of two.
        cursor.insertText(QStringLiteral("ab"), format);
    }
    cursor.select(QTextCursor::Document);
    // Installing a whole-document selection makes a later size change apply to every run.
    editor.setTextCursor(cursor);
}

QList<int> runSizes(const TextViewWithPlaceHolder &editor)
{
    QList<int> sizes;
    QTextCursor cursor(editor.document());
    // characterCount includes the closing paragraph separator, hence the -1. For sizes {12, 14}
    // the text is "abab" and characterCount is 5, so i takes the values 0 and 2.
    for (int i = 0; i < editor.document()->characterCount() - 1; i += 2) {
        // charFormat reports the character before the cursor, so position i + 1 reads the first
        // letter of the run that starts at i.
        cursor.setPosition(i + 1);
        // qRound turns the stored fractional point size into the whole number the rows compare.
        sizes.append(qRound(cursor.charFormat().fontPointSize()));
    }
    return sizes;
}

} // namespace

class RichTextEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void placeholderShowsOnlyWhileEmptyAndUnfocused()
    {
        QWidget window;
        auto *other = new QLineEdit(&window);
        auto *editor = new TextViewWithPlaceHolder(&window);
        editor->setGeometry(0, 30, 200, 100);
        editor->setNullPlaceHolderText(QStringLiteral("Expansion"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
        // The empty, unfocused editor must paint its placeholder onto the viewport, which
        // WidgetPixels checks by its pixels.
        QTRY_VERIFY(WidgetPixels::showsSomething(editor->viewport()));

        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        // Focus alone hides the placeholder even though the text is still empty.
        QTRY_VERIFY(!WidgetPixels::showsSomething(editor->viewport()));

        other->setFocus();
        QTRY_VERIFY(WidgetPixels::showsSomething(editor->viewport()));
        editor->setPlainText(QStringLiteral("x"));
        editor->clear();
        // Typing and then clearing returns the editor to empty. With the placeholder text itself
        // cleared, nothing is left to draw even while unfocused.
        editor->setNullPlaceHolderText(QString());
        QTRY_VERIFY(!WidgetPixels::showsSomething(editor->viewport()));
    }

    // Tab belongs to the text; Ctrl+Tab and Ctrl+Shift+Tab (Backtab as X delivers it) move the keyboard on.
    void ctrlTabLeavesTheEditor_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("text");
        QTest::newRow("Tab types a tab") << Qt::Key_Tab << Qt::KeyboardModifiers() << "editor"
                                         << "\t";
        QTest::newRow("Ctrl+Tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier) << "after"
                                  << "";
        QTest::newRow("Ctrl+Shift+Tab")
            << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << "before"
            << "";
        QTest::newRow("Ctrl+Shift+Backtab")
            << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << "before"
            << "";
    }

    void ctrlTabLeavesTheEditor()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, focused);
        QFETCH(QString, text);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The editor sits between two line edits, so focus moving either way lands on a widget
        // whose name the row can expect.
        for (const QString name : { "before", "editor", "after" }) {
            QWidget *field
                = name == "editor" ? static_cast<QWidget *>(new TextViewWithPlaceHolder) : new QLineEdit;
            field->setObjectName(name);
            layout->addWidget(field);
        }
        auto *editor = window.findChild<TextViewWithPlaceHolder *>();
        window.show();
        window.activateWindow();
        // The window must be active before key presses can move focus between its widgets.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());

        QTest::keyClick(editor, key, modifiers);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(editor->toPlainText(), text);
        // Every row also requires the accessible description to mention Ctrl+Tab.
        QVERIFY(editor->accessibleDescription().contains("Ctrl+Tab"));
    }

    void sizeChangesEverySelectedRun_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("expected");
        // A positive value sets every run, 0 leaves the runs alone, and a negative value is a step
        // added to each run's own size. A step clamps at 1, so {3, 14} stepped by -5 gives {1, 9}.
        // The rows expect 5000 to clamp to 999 but 9999 to change nothing.
        QTest::newRow("18 over 12 and 14") << QList<int> { 12, 14 } << 18 << QList<int> { 18, 18 };
        QTest::newRow("0 changes nothing") << QList<int> { 12, 14 } << 0 << QList<int> { 12, 14 };
        QTest::newRow("-2 shrinks each run") << QList<int> { 12, 14 } << -2 << QList<int> { 10, 12 };
        QTest::newRow("a step below 1 stops at 1") << QList<int> { 3, 14 } << -5 << QList<int> { 1, 9 };
        QTest::newRow("9999 is ignored") << QList<int> { 12, 14 } << 9999 << QList<int> { 12, 14 };
        QTest::newRow("above 999 stops at 999") << QList<int> { 12 } << 5000 << QList<int> { 999 };
    }

    void sizeChangesEverySelectedRun()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(int, size);
        QFETCH(QList<int>, expected);
        TextViewWithPlaceHolder editor;
        writeRuns(editor, sizes);
        editor.changeFontSize(size);
        QCOMPARE(runSizes(editor), expected);
    }

    void familyChangeKeepsSizes()
    {
        TextViewWithPlaceHolder editor;
        writeRuns(editor, { 12, 14 });
        editor.changeFontName(QStringLiteral("Serif"));
        QCOMPARE(runSizes(editor), (QList<int> { 12, 14 }));
        QTextCursor cursor(editor.document());
        // Position 3 reads the first letter of the second run, so the family must reach beyond the
        // first run while the sizes 12 and 14 stay.
        cursor.setPosition(3);
        QCOMPARE(cursor.charFormat().fontFamilies().toStringList(), QStringList { "Serif" });
    }

    void withoutSelectionOnlyTheTypingFontChanges_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("typed");
        // With only a caret at the end, an absolute size sets the typing font. A step or an
        // out-of-range size leaves it at 12, taken from the text before the caret.
        QTest::newRow("20 is set") << 20 << 20;
        QTest::newRow("a step is not") << -2 << 12;
        QTest::newRow("9999 is not") << 9999 << 12;
    }

    void withoutSelectionOnlyTheTypingFontChanges()
    {
        QFETCH(int, size);
        QFETCH(int, typed);
        TextViewWithPlaceHolder editor;
        writeRuns(editor, { 12 });
        editor.moveCursor(QTextCursor::End);
        editor.changeFontSize(size);
        editor.insertPlainText(QStringLiteral("c"));
        // The existing run keeps 12 in every row; only the typed "c" can differ.
        QCOMPARE(runSizes(editor).first(), 12);
        QCOMPARE(qRound(editor.currentFont().pointSizeF()), typed);
    }

    void linkedTextKeepsItsStyleAndTakesTheAddress_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        TextAttributes bold;
        bold.bold = true;
        // A plain string and a StyledText both keep their text, and a styled source keeps its
        // bold. Any other value yields the Hyperlink::NotText string, still as a single linked
        // run.
        QTest::newRow("plain") << QVariant(QStringLiteral("site")) << "site" << false;
        QTest::newRow("styled") << QVariant::fromValue(StyledText("site", bold)) << "site" << true;
        QTest::newRow("no text") << QVariant(42) << Hyperlink::NotText << false;
    }

    void linkedTextKeepsItsStyleAndTakesTheAddress()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        const StyledText linked = Hyperlink::hyperlinkFromString(value, "https://example.com");
        QCOMPARE(linked.string(), text);
        QCOMPARE(linked.runs().size(), 1);
        QCOMPARE(linked.runs().first().attributes.link, QStringLiteral("https://example.com"));
        QCOMPARE(linked.runs().first().attributes.bold, bold);
    }

    void addressGetsAScheme_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address");
        QTest::newRow("none") << "example.com"
                              << "http://example.com";
        QTest::newRow("https kept") << "https://example.com"
                                    << "https://example.com";
        QTest::newRow("http kept") << "http://example.com"
                                   << "http://example.com";
    }

    void addressGetsAScheme()
    {
        QFETCH(QString, typed);
        QFETCH(QString, address);
        QCOMPARE(LinkController::addressWithScheme(typed), address);
    }

    void linkWindowLinksTheSelection()
    {
        TextViewWithPlaceHolder editor;
        editor.setPlainText(QStringLiteral("see here now"));
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(4);
        // Positions 4 to 8 select "here" inside "see here now".
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        // addLink is expected to show the window with the selected text already copied into its
        // text box.
        editor.addLink();
        auto *links = Controls::named<LinkController>(&editor, "linkController");
        QVERIFY(links->isVisible());
        QCOMPARE(links->windowTitle(), QStringLiteral("Links"));
        QCOMPARE(links->findChild<QTextEdit *>("text")->toPlainText(), QStringLiteral("here"));
        QTest::keyClicks(links->findChild<QLineEdit *>("url"), QStringLiteral("example.com"));
        links->findChild<QPushButton *>("doneButton")->click();

        const StyledText result = StyledTextDocument::read(
            *editor.document(), StyledTextDocument::PictureSources::WithDocumentResources);
        QCOMPARE(result.string(), QStringLiteral("see here now"));
        // Position 5 lies inside "here" while 2 and 9 lie in "see" and "now", so only the
        // selection carries the link.
        QCOMPARE(result.attributesAt(5).link, QStringLiteral("http://example.com"));
        QVERIFY(result.attributesAt(2).link.isEmpty());
        QVERIFY(result.attributesAt(9).link.isEmpty());
        // The link window stays open after Done.
        QVERIFY(links->isVisible());
    }

    void linkWithoutSelectionInsertsNoEarlierLink()
    {
        TextViewWithPlaceHolder editor;
        editor.setPlainText(QStringLiteral("one two"));
        editor.selectAll();
        // The first addLink, made with everything selected, creates the window. The second, with
        // only a caret at the end, must show empty text, and Done must leave the words unchanged.
        editor.addLink();
        editor.moveCursor(QTextCursor::End);
        editor.addLink();
        auto *links = Controls::named<LinkController>(&editor, "linkController");
        QVERIFY(links->findChild<QTextEdit *>("text")->toPlainText().isEmpty());
        QTest::keyClicks(links->findChild<QLineEdit *>("url"), QStringLiteral("example.com"));
        QTest::mouseClick(links->findChild<QPushButton *>("doneButton"), Qt::LeftButton);
        QCOMPARE(editor.toPlainText(), QStringLiteral("one two"));
    }

    void traitButtonTurnsOnlyItsTraitOff_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // Starting from bold italic text, clicking one trait's button must clear only that trait.
        QTest::newRow("italic off keeps bold") << int(MyFontManager::Italic) << true << false;
        QTest::newRow("bold off keeps italic") << int(MyFontManager::Bold) << false << true;
    }

    void traitButtonTurnsOnlyItsTraitOff()
    {
        QFETCH(int, tag);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        TextViewWithPlaceHolder editor;
        MyFontManager toolbar(&editor);
        QTextCharFormat boldItalic;
        boldItalic.setFontWeight(QFont::Bold);
        boldItalic.setFontItalic(true);
        QTextCursor cursor(editor.document());
        cursor.insertText(QStringLiteral("word"), boldItalic);
        cursor.select(QTextCursor::Document);
        editor.setTextCursor(cursor);

        QTest::mouseClick(
            toolbar.findChild<QToolButton *>(tag == MyFontManager::Bold ? "boldButton" : "italicButton"),
            Qt::LeftButton);
        // Position 2 reads a letter inside "word".
        cursor.setPosition(2);
        QCOMPARE(cursor.charFormat().font().bold(), bold);
        QCOMPARE(cursor.charFormat().font().italic(), italic);
        // Bold is read from the menu action and italic from the button, so both kinds of control
        // must follow the text.
        QCOMPARE(toolbar.findChild<QAction *>("boldMenuItem")->isChecked(), bold);
        QCOMPARE(toolbar.findChild<QToolButton *>("italicButton")->isChecked(), italic);
    }

    void traitKeysWorkInTheEditor()
    {
        TextViewWithPlaceHolder editor;
        MyFontManager toolbar(&editor);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QTest::keyClick(&editor, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(&editor, Qt::Key_U, Qt::ControlModifier);
        // Ctrl+B and Ctrl+U apply to the next typed character, and italic must stay off.
        QTest::keyClicks(&editor, QStringLiteral("x"));
        QTextCursor cursor(editor.document());
        cursor.setPosition(1);
        QVERIFY(cursor.charFormat().font().bold());
        QVERIFY(cursor.charFormat().font().underline());
        QVERIFY(!cursor.charFormat().font().italic());
        // The test takes ownership of the returned menu through unique_ptr, then requires it to
        // hold the same three trait actions the toolbar owns.
        const QList<QAction *> menu = std::unique_ptr<QMenu>(toolbar.createContextMenu())->actions();
        QVERIFY(menu.contains(toolbar.findChild<QAction *>("boldMenuItem"))
            && menu.contains(toolbar.findChild<QAction *>("italicMenuItem"))
            && menu.contains(toolbar.findChild<QAction *>("underlineMenuItem")));
    }

    void alignmentSegments_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("alignment");
        // Segment order is left, right, centre, justify, so index 1 is right alignment.
        QTest::newRow("left") << 0 << int(Qt::AlignLeft);
        QTest::newRow("right") << 1 << int(Qt::AlignRight);
        QTest::newRow("center") << 2 << int(Qt::AlignHCenter);
        QTest::newRow("justify") << 3 << int(Qt::AlignJustify);
    }

    void alignmentSegments()
    {
        QFETCH(int, segment);
        QFETCH(int, alignment);
        TextViewWithPlaceHolder editor;
        MyFontManager toolbar(&editor);
        editor.setPlainText(QStringLiteral("line"));
        // The toolbar is preset to centre, then the click must set both the editor's alignment and
        // the selected segment.
        toolbar.setAlignForRTF(MyFontManager::AlignCenter);
        QTest::mouseClick(
            toolbar.findChild<AutosizingSegmented *>("alignControl")->segment(segment), Qt::LeftButton);
        // Only the horizontal bits are compared, masking off any vertical flags in the editor's
        // alignment.
        QCOMPARE(int(editor.alignment() & Qt::AlignHorizontal_Mask), alignment);
        QCOMPARE(toolbar.findChild<AutosizingSegmented *>("alignControl")->selectedSegment(), segment);
    }

    void toolbarFollowsTheSelection()
    {
        TextViewWithPlaceHolder editor;
        MyFontManager toolbar(&editor);
        QTextCharFormat marked;
        marked.setFontWeight(QFont::Bold);
        marked.setFontPointSize(14);
        marked.setFontFamilies({ QStringLiteral("Serif") });
        QTextCursor cursor(editor.document());
        cursor.insertText(QStringLiteral("bold"), marked);
        QTextCharFormat plain;
        plain.setFontPointSize(20);
        cursor.insertText(QStringLiteral("plain"), plain);

        // Position 2 is inside "bold", which is 14 pt Serif and bold, and position 7 is inside
        // "plain", which is 20 pt.
        cursor.setPosition(2);
        // The toolbar must refresh from setTextCursor alone, with no event loop run in between.
        editor.setTextCursor(cursor);
        QVERIFY(toolbar.findChild<QToolButton *>("boldButton")->isChecked());
        QCOMPARE(toolbar.findChild<QComboBox *>("fontSizeComboBox")->currentText(), QStringLiteral("14"));
        QCOMPARE(
            toolbar.findChild<QFontComboBox *>("fontNameComboBox")->currentText(), QStringLiteral("Serif"));

        cursor.setPosition(7);
        editor.setTextCursor(cursor);
        QVERIFY(!toolbar.findChild<QToolButton *>("boldButton")->isChecked());
        QCOMPARE(toolbar.findChild<QComboBox *>("fontSizeComboBox")->currentText(), QStringLiteral("20"));
    }

    void sizeBoxSetsTheSelectedSize()
    {
        TextViewWithPlaceHolder editor;
        MyFontManager toolbar(&editor);
        writeRuns(editor, { 12, 14 });
        toolbar.findChild<QComboBox *>("fontSizeComboBox")->setEditText(QStringLiteral("-2"));
        // Setting the edit text and emitting returnPressed stands for typing a value and pressing
        // Enter. Since -2 is a step, 12 and 14 become 10 and 12.
        emit toolbar.findChild<QComboBox *>("fontSizeComboBox")->lineEdit()->returnPressed();
        QCOMPARE(runSizes(editor), (QList<int> { 10, 12 }));
        editor.clear();
        writeRuns(editor, { 12, 14 });
        // textActivated stands for picking 18 from the list, which sets every run to 18.
        emit toolbar.findChild<QComboBox *>("fontSizeComboBox")->textActivated(QStringLiteral("18"));
        QCOMPARE(runSizes(editor), (QList<int> { 18, 18 }));
    }

    void fontPanelOpensWithTheEditorsFont()
    {
        TextViewWithPlaceHolder editor;
        MyFontManager toolbar(&editor);
        // orderFrontFontPanel must create and show a QFontDialog child named fontPanel.
        toolbar.orderFrontFontPanel();
        QVERIFY(toolbar.findChild<QFontDialog *>("fontPanel")
            && toolbar.findChild<QFontDialog *>("fontPanel")->isVisible());
        QFont chosen = editor.currentFont();
        chosen.setPointSize(30);
        // Emitting fontSelected stands for confirming the dialog, and the editor's current font
        // must then take the chosen 30 pt.
        emit toolbar.findChild<QFontDialog *>("fontPanel")->fontSelected(chosen);
        QCOMPARE(qRound(editor.currentFont().pointSizeF()), 30);
    }
};

TALLOWFEN_TEST_MAIN(RichTextEditorTest)
#include "tst_richtexteditor.moc"
