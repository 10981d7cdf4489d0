/*
 * Drives the expansion editor's widgets in real windows on an X server. xdotool moves the pointer,
 * clicks and types, and each test then reads the widgets back. The show helper gives a window the
 * X focus and waits until Qt reports it active, so that keys reach it. The click helper first
 * settles pending layouts, then maps a point to screen coordinates. The styled helper reads the
 * editor's document as styled text, so bold and links can be checked at a character position. Two
 * tests use a bare editor with its toolbar; two build the main controller on fakes and an engine
 * to work the Shortcuts tab.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "WidgetPixels.h"
#include "WindowBackups.h"
#include "engine/Engine.h"
#include "engine/SettingsEngineEnvironment.h"
#include "foundation/StyledTextDocument.h"
#include "model/MDict.h"
#include "ui/shell/MKMainController.h"
#include "ui/shortcuts/MyFontManager.h"
#include "ui/shortcuts/ShortcutSearchField.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/widgets/LinkController.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// The expansion editor's controls in windows on a real X server, used with the pointer and the keyboard.
class ShortcutEditorE2ETest : public QObject
{
    Q_OBJECT

    // The styled editor under its toolbar, beside a field that can take the focus from it.
    struct EditorWindow
    {
        // The window is a value member. The three widgets made with new become its children when
        // the layout adds them, and the window deletes them.
        QWidget window;
        QLineEdit *other = new QLineEdit;
        TextViewWithPlaceHolder *editor = new TextViewWithPlaceHolder;
        MyFontManager *toolbar = new MyFontManager(editor);

        EditorWindow()
        {
            auto *layout = new QVBoxLayout(&window);
            layout->addWidget(other);
            layout->addWidget(toolbar);
            layout->addWidget(editor);
            window.resize(600, 300);
            editor->setNullPlaceHolderText(QStringLiteral("The expansion"));
        }
    };

    static bool show(QWidget &window)
    {
        window.show();
        // Exposure alone is not enough. The window must also be given the X focus, and Qt must
        // then see it active, before typed keys go to it.
        return QTest::qWaitForWindowExposed(&window)
            && DesktopTools::xdotool({ "windowfocus", "--sync", QString::number(window.winId()) }).ok()
            && QTest::qWaitForWindowActive(&window);
    }

    // Layouts settle in posted events, each round moving the parents of the round before: a widget's place
    // read while one is pending is where it was, and the pointer would miss it. The rounds a widget needs
    // are at most its depth in the window.
    static void settleLayouts(const QWidget *widget)
    {
        // One round for the widget and one for each ancestor: for an editor directly inside a
        // top-level window, two rounds.
        for (const QWidget *level = widget; level; level = level->parentWidget())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    static bool click(QWidget *widget, QPoint at = {})
    {
        settleLayouts(widget);
        // A null point means the centre, so a click exactly at (0,0) also lands on the centre.
        const QPoint global = widget->mapToGlobal(at.isNull() ? widget->rect().center() : at);
        // --sync waits until the pointer has arrived before the click is sent.
        return DesktopTools::xdotool(
            { "mousemove", "--sync", QString::number(global.x()), QString::number(global.y()), "click", "1" })
            .ok();
    }

    static bool keys(const QStringList &names)
    {
        return DesktopTools::xdotool(QStringList { "key", "--delay", "30" } + names).ok();
    }

    static bool typeText(const QString &text)
    {
        return DesktopTools::xdotool({ "type", "--delay", "30", text }).ok();
    }

    static StyledText styled(const QTextEdit *editor)
    {
        return StyledTextDocument::read(
            *editor->document(), StyledTextDocument::PictureSources::WithDocumentResources);
    }

private slots:
    void placeholderHidesWhileTheEditorHasTheFocus()
    {
        EditorWindow w;
        QVERIFY(show(w.window));
        QVERIFY(click(w.other));
        QTRY_VERIFY(w.other->hasFocus());
        // The placeholder is painted, so the empty viewport shows pixels while the other field has
        // the focus.
        QTRY_VERIFY(WidgetPixels::showsSomething(w.editor->viewport()));
        QVERIFY(click(w.editor));
        QTRY_VERIFY(w.editor->hasFocus());
        QTRY_VERIFY(!WidgetPixels::showsSomething(w.editor->viewport()));
        QVERIFY(click(w.other));
        QTRY_VERIFY(WidgetPixels::showsSomething(w.editor->viewport()));
    }

    void toolbarBoldsTheSelectionAndTheLinkWindowLinksIt()
    {
        EditorWindow w;
        QVERIFY(show(w.window));
        QVERIFY(click(w.editor));
        QTRY_VERIFY(w.editor->hasFocus());
        QVERIFY(typeText(QStringLiteral("see here")));
        QTRY_COMPARE(w.editor->toPlainText(), QStringLiteral("see here"));
        // Four shift+Left select the last four characters of "see here", which are "here".
        QVERIFY(keys({ "shift+Left", "shift+Left", "shift+Left", "shift+Left" }));
        QTRY_COMPARE(w.editor->textCursor().selectedText(), QStringLiteral("here"));

        QVERIFY(click(w.toolbar->findChild<QToolButton *>("boldButton")));
        // In "see here", position 5 is the "e" in "here", and position 1 is in "see".
        QTRY_VERIFY(styled(w.editor).attributesAt(5).bold);
        QVERIFY(!styled(w.editor).attributesAt(1).bold);
        QVERIFY(w.toolbar->findChild<QToolButton *>("boldButton")->isChecked());

        // The action is triggered directly rather than through a menu click.
        w.toolbar->findChild<QAction *>("linkMenuItem")->trigger();
        auto *links = Controls::named<LinkController>(w.editor, "linkController");
        // Without a window manager the new window gets the keyboard only when it is given it.
        QVERIFY(show(*links));
        QCOMPARE(links->findChild<QTextEdit *>("text")->toPlainText(), QStringLiteral("here"));
        auto *url = links->findChild<QLineEdit *>("url");
        QVERIFY(click(url));
        QTRY_VERIFY(url->hasFocus());
        QVERIFY(typeText(QStringLiteral("example.com")));
        QTRY_COMPARE(url->text(), QStringLiteral("example.com"));
        QVERIFY(keys({ "Return" }));
        QTRY_COMPARE(styled(w.editor).attributesAt(5).link, QStringLiteral("http://example.com"));
        QCOMPARE(w.editor->toPlainText(), QStringLiteral("see here"));
        // Adding the link keeps the bold set earlier.
        QVERIFY(styled(w.editor).attributesAt(5).bold);
    }

    void cursorMarkGoesToTheCaretOfTheEditorInUse()
    {
        AppFakes fakes;
        Engine engine(std::make_unique<SettingsEngineEnvironment>());
        WindowBackups backups;
        MKMainController window(engine, backups.service);
        QVERIFY(show(window));
        ShortcutsTabPage *tab = window.shortcutsTab();
        // The editor shows with a shortcut selected.
        tab->insertShortcutCreated(ShortcutTreeNode::nodeDataShortcut("mark", QString()));
        QVERIFY(click(tab->rtfRadioBtn()));
        QTRY_VERIFY(tab->rtfRadioBtn()->isChecked());
        // Choosing the rich-text radio button is what shows the styled editor.
        QTRY_VERIFY(tab->withRTFTextView()->isVisible());
        QVERIFY(click(tab->withRTFTextView()));
        QVERIFY(typeText(QStringLiteral("ab")));
        QVERIFY(keys({ "Left" }));
        // After "ab" and one Left, the caret sits at 1, between a and b.
        QTRY_COMPARE(tab->withRTFTextView()->textCursor().position(), 1);

        QVERIFY(click(Controls::named<QToolButton>(&window, "insertButton")));
        QTRY_VERIFY(
            Controls::named<QMenu>(Controls::named<QToolButton>(&window, "insertButton"), "autoPrintMenu")
                ->isVisible());
        // The third menu entry is picked; the check below expects it to insert "%|" at the caret.
        QVERIFY(keys({ "Down", "Down", "Return" }));
        QTRY_COMPARE(tab->withRTFTextView()->toPlainText(), QStringLiteral("a%|b"));
        // The plain-text view stays empty, so the mark went only to the editor in use.
        QVERIFY(tab->withPlainTextView()->toPlainText().isEmpty());
    }

    void typingInTheSearchNarrowsTheLists()
    {
        AppFakes fakes;
        auto greetings = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Greetings", 0, {}));
        greetings->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";gm", QStringLiteral("Good morning"))));
        greetings->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";ge", QStringLiteral("Good evening"))));
        auto other = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Other", 0, {}));
        other->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";x", QStringLiteral("x"))));
        // Two groups, and only one shortcut, ";gm" with "Good morning", holds the text "morn".
        MDict::instance().setMyShortcuts({ greetings, other });
        Engine engine(std::make_unique<SettingsEngineEnvironment>());
        WindowBackups backups;
        MKMainController window(engine, backups.service);
        QVERIFY(show(window));
        QListView *groups = window.shortcutsTab()->foldersTable();
        QListView *shortcuts = window.shortcutsTab()->shortcutsTable();
        const auto rows = [](QListView *list) { return list->model()->rowCount(list->rootIndex()); };
        QCOMPARE(rows(groups), 2);

        QVERIFY(click(Controls::named<QLineEdit>(
            Controls::named<ShortcutSearchField>(&window, "shortcutSearchField"), "searchField")));
        // Mixed case still narrows to "Good morning", so the expected match ignores case.
        QVERIFY(typeText(QStringLiteral("MoRn")));
        QTRY_COMPARE(rows(groups), 1);
        QTRY_COMPARE(rows(shortcuts), 1);
        // The shortcuts list shows the Greetings group's children, which is why its root names
        // that group.
        QCOMPARE(shortcuts->rootIndex().data().toString(), QStringLiteral("Greetings"));

        // Emptying the search field brings both groups back.
        QVERIFY(keys({ "ctrl+a", "BackSpace" }));
        QTRY_COMPARE(rows(groups), 2);
    }
};

TALLOWFEN_E2E_MAIN(ShortcutEditorE2ETest)
#include "tst_shortcuteditor_e2e.moc"
