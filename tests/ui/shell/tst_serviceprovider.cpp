/*
 * Tests that asking a ServiceProvider to add the primary selection to the expansions makes one
 * shortcut from it, and that the running program then shows that shortcut. Every test gets fresh
 * fakes from init, which cleanup destroys, so the fake selection and pasteboard carry nothing from
 * one test to the next. The data-driven test puts HTML, UTF-16 HTML, plain text and non-text
 * selections into the fake selection and reads back the expansion. Another test makes the
 * selection's holder stay silent. The last test drives the whole app delegate.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/MDict.h"
#include "model/ShortcutTreeNode.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePrimarySelection.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/ServiceProvider.h"
#include "ui/shell/ZimroAppDelegate.h"
#include "ui/shortcuts/ShortcutsTabPage.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTabWidget>

using ShortcutPtr = std::shared_ptr<ShortcutTreeNode>;

class ServiceProviderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Borrowed from m_fakes and reset with it, so it may be used only between init and cleanup.
    FakePrimarySelection *m_selection = nullptr;

    // Inserts the type and data pairs in the order given.
    static PasteboardContents contents(const QList<std::pair<QString, QByteArray>> &entries)
    {
        PasteboardContents made;
        for (const auto &[type, data] : entries)
            made.insert(type, data);
        return made;
    }

    // The expansion of the one shortcut the provider made of the selection.
    std::optional<PlainOrStyledText> expansionOfSelection()
    {
        ServiceProvider provider;
        QSignalSpy made(&provider, &ServiceProvider::shortcutCreated);
        provider.addToExpansions();
        // Waits at most one second for the first signal. A timeout or a second shortcut gives the
        // marker text "<no shortcut>" instead of nullopt, so the failed comparison in the test
        // shows that marker.
        if (!made.wait(1000) || made.size() != 1)
            return PlainOrStyledText(QStringLiteral("<no shortcut>"));
        // The signal's first argument holds the new shortcut as a ShortcutPtr inside a QVariant.
        const auto shortcut = made.first().first().value<ShortcutPtr>();
        // A shortcut that has a name returns that name as plain text, so the comparison with the
        // expected expansion shows the name.
        return shortcut->name().isEmpty() ? shortcut->expansion() : PlainOrStyledText(shortcut->name());
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_selection = m_fakes->selection;
    }
    void cleanup() { m_fakes.reset(); }

    // The columns are: the selection handed to the fake holder, the expected expansion string,
    // whether it is styled, and whether its first character is bold. Boldness is checked only for
    // styled rows.
    void theSelectionBecomesTheExpansion_data()
    {
        const QByteArray html = "<html><body><b>bold</b></body></html>";
        QTest::addColumn<PasteboardContents>("selection");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("styled");
        QTest::addColumn<bool>("bold");
        QTest::newRow("a bold word") << contents(
            { { PasteboardContents::HtmlType, html }, { PasteboardContents::PlainTextUtf8Type, "bold" } })
                                     << "bold" << true << true;
        // The same bold HTML, encoded as little-endian UTF-16 with a byte-order mark, must give
        // the same styled result.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("HTML in UTF-16")
            << contents({ { PasteboardContents::HtmlType, utf16(QString(html)) } }) << "bold" << true << true;
        QTest::newRow("plain text") << PasteboardContents::plainText("Grüße ✓") << "Grüße ✓" << false
                                    << false;
        QTest::newRow("only the older plain type")
            << contents({ { PasteboardContents::PlainTextType, "plain" } }) << "plain" << false << false;
        // The HTML has no text, so the plain type is used: the expansion is "x", unstyled.
        QTest::newRow("HTML without text, and plain text") << contents(
            { { PasteboardContents::HtmlType, "<p></p>" }, { PasteboardContents::PlainTextType, "x" } })
                                                           << "x" << false << false;
        // These last two rows expect an empty plain expansion, not a missing shortcut.
        QTest::newRow("nothing selected") << PasteboardContents() << "" << false << false;
        QTest::newRow("no text offered")
            << contents({ { PasteboardContents::PngType, "png" } }) << "" << false << false;
    }
    void theSelectionBecomesTheExpansion()
    {
        QFETCH(PasteboardContents, selection);
        QFETCH(QString, text);
        QFETCH(bool, styled);
        QFETCH(bool, bold);
        m_selection->setContents(selection);
        const std::optional<PlainOrStyledText> expansion = expansionOfSelection();
        // Even without text the expansion is there, empty and plain.
        QVERIFY(expansion);
        QCOMPARE(expansion->string(), text);
        QCOMPARE(expansion->isStyled(), styled);
        if (styled)
            QCOMPARE(expansion->styled()->attributesAt(0).bold, bold);
    }

    void aHolderThatDoesNotAnswerGivesNoShortcut()
    {
        m_selection->setContents(PasteboardContents::plainText("late"));
        // The fake holder now leaves the read unanswered.
        m_selection->setAnswers(false);
        ServiceProvider provider;
        QSignalSpy made(&provider, &ServiceProvider::shortcutCreated);
        // The expected warning must be registered before the call that logs it.
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("No shortcut was made of the selected text: ")
                + Pasteboard::OwnerDidNotAnswerError));
        provider.addToExpansions();
        // Waits until exactly one read has been attempted. The 50 ms pause then gives a late
        // signal time to arrive before the count is checked.
        QTRY_COMPARE(m_selection->readCount(), 1);
        QTest::qWait(50);
        QCOMPARE(made.size(), 0);
    }

    // As the desktop's action asks the running program: the Shortcuts tab comes up with the new shortcut,
    // its abbreviation field taking the keys, and the clipboard was never touched.
    void theProgramShowsTheNewShortcutReadyForItsAbbreviation()
    {
        m_selection->setContents(PasteboardContents::plainText("selected words"));
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        MKMainController *window = delegate.myMainController();
        // Hiding the window and showing the Notes tab first lets the checks below prove that the
        // provider raised the window and switched tabs.
        window->hideWindow();
        window->mainTabs()->setCurrentIndex(MKMainController::NotesTab);

        delegate.serviceProvider().addToExpansions();
        ShortcutsTabPage *page = window->shortcutsTab();
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->mainTabs()->currentIndex(), int(MKMainController::ShortcutsTab));
        QTRY_COMPARE(QApplication::focusWidget(), page->replaceTextField());
        QVERIFY(page->replaceTextField()->text().isEmpty());
        bool found = false;
        // Looks through the children of every group for an unnamed shortcut whose expansion is the
        // selected text.
        for (const ShortcutNode::Ptr &group : MDict::mainContent()) {
            for (const ShortcutNode::Ptr &shortcut : group->childNodes()) {
                const auto &data = *shortcut->representedObject();
                found = found || (data.name().isEmpty() && data.expansion()->string() == "selected words");
            }
        }
        QVERIFY(found);
        // The fake pasteboard records writes and clears. No writes and a zero clear count show the
        // selection was read without using the clipboard.
        QVERIFY(m_fakes->pasteboard->writes().isEmpty());
        QCOMPARE(m_fakes->pasteboard->clearCount(), 0);
    }
};

TALLOWFEN_TEST_MAIN(ServiceProviderTest)
#include "tst_serviceprovider.moc"
