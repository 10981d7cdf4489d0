#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "platform/Accessibility.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <csignal>

namespace {
constexpr int CaretTimeoutMs = 50;
// Longer than the rest the accessibility service gives a program that missed a timeout.
constexpr int SlowTargetWaitMs = 12000;

qint64 pidOfWindow(const QString &windowId)
{
    return DesktopTools::xdotool({ "getwindowpid", windowId }).output.trimmed().toLongLong();
}
} // namespace

// The AT-SPI service against a real program on the accessibility bus of the test's own session.
class AccessibilityE2ETest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TargetWindow> m_target;
    qint64 m_pid = 0;

    Accessibility &accessibility() { return Platform::get<Accessibility>(); }

    CaretAnswer askCaretAnswer()
    {
        std::optional<CaretAnswer> answer;
        accessibility().queryCaret(m_pid, CaretTimeoutMs, [&](const CaretAnswer &given) { answer = given; });
        DesktopTools::waitFor([&] { return answer.has_value(); }, 1000);
        return answer.value_or(CaretAnswer {});
    }

    std::optional<TextCaret> askCaret() { return askCaretAnswer().caret; }

    // Waits until the focused element of the target is known and its caret stands at the offset, and
    // gives that answer: a question asked again may find a busy target too slow for its short timeout.
    std::optional<TextCaret> waitForCaret(int offset)
    {
        std::optional<TextCaret> caret;
        DesktopTools::waitFor([&] {
            caret = askCaret();
            return caret && caret->offset == offset;
        });
        return caret && caret->offset == offset ? caret : std::nullopt;
    }

private slots:
    // Every case runs against a Qt window, which exports its interface when asked to, and a GTK one,
    // which always does.
    void initTestCase_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::newRow("Qt") << TargetWindow::Toolkit::Qt;
        QTest::newRow("GTK") << TargetWindow::Toolkit::Gtk;
    }

    void initTestCase()
    {
        E2ESession::exportAccessibility();
        accessibility().setSelectionWatching(true);
        QVERIFY(DesktopTools::waitFor(E2ESession::accessibilityBusEnabled));
    }

    void init()
    {
        QFETCH_GLOBAL(TargetWindow::Toolkit, toolkit);
        m_target = std::make_unique<TargetWindow>(toolkit);
        QVERIFY2(m_target->start(), qPrintable(m_target->error()));
        m_pid = pidOfWindow(m_target->windowId());
        QVERIFY(m_pid > 0);
    }

    void cleanup() { m_target.reset(); }

    void caretOfTheFocusedField()
    {
        QVERIFY(DesktopTools::xdotool({ "type", "hello" }).ok());
        QVERIFY(m_target->waitForLineText("hello"));
        const std::optional<TextCaret> caret = waitForCaret(5);
        QVERIFY(caret);
        QCOMPARE(caret->pid, m_pid);
        QCOMPARE(caret->characterBefore, "o");
        QVERIFY(caret->singleLine);

        QVERIFY(DesktopTools::xdotool({ "key", "Left", "Left", "Left" }).ok());
        const std::optional<TextCaret> moved = waitForCaret(2);
        QVERIFY(moved);
        QCOMPARE(moved->characterBefore, "e");
    }

    void caretOfAnotherApplicationIsUnknown()
    {
        QVERIFY(DesktopTools::xdotool({ "type", "ab" }).ok());
        QVERIFY(waitForCaret(2));
        const qint64 targetPid = m_pid;
        m_pid = targetPid + 1;
        // That application never showed a focused element: asking again would not help.
        const CaretAnswer answer = askCaretAnswer();
        QVERIFY(!answer.caret);
        QVERIFY(!answer.mayComeLater);
        m_pid = targetPid;
    }

    void selectionNoticeAndAttributes()
    {
        QVERIFY(DesktopTools::xdotool({ "type", "one two" }).ok());
        QVERIFY(m_target->waitForLineText("one two"));
        AccessibleElementRef changed;
        qint64 changedPid = 0;
        connect(&accessibility(), &Accessibility::selectedTextChanged, this,
            [&](const AccessibleElementRef &element, qint64 pid) {
                changed = element;
                changedPid = pid;
            });
        QVERIFY(DesktopTools::xdotool({ "key", "shift+Left", "shift+Left", "shift+Left" }).ok());
        QVERIFY(DesktopTools::waitFor([&] {
            return changed
                && accessibility().attributeValue(changed, Accessibility::SelectedTextAttribute).toString()
                == "two";
        }));
        disconnect(&accessibility(), &Accessibility::selectedTextChanged, this, nullptr);
        QCOMPARE(changedPid, m_pid);
        const QStringList names = accessibility().attributeNames(changed).value();
        QVERIFY(names.contains(Accessibility::ValueAttribute));
        QVERIFY(names.contains(Accessibility::SelectedTextRangesAttribute));
        QCOMPARE(accessibility().attributeValue(changed, Accessibility::RoleAttribute),
            Accessibility::TextFieldRole);
        QCOMPARE(accessibility().attributeValue(changed, Accessibility::ValueAttribute), "one two");
        QCOMPARE(accessibility().attributeValue(changed, Accessibility::FocusedAttribute), true);
        QCOMPARE(accessibility()
                     .attributeValue(changed, Accessibility::SelectedTextRangesAttribute)
                     .value<QList<AccessibleTextRange>>(),
            QList<AccessibleTextRange>({ { 4, 3 } }));
        QVERIFY(accessibility().isAttributeSettable(changed, Accessibility::ValueAttribute));
        QCOMPARE(accessibility().focusedElement(m_pid) != nullptr, true);
    }

    void elementUnderAPoint()
    {
        const auto geometry = DesktopTools::xdotool({ "getwindowgeometry", "--shell", m_target->windowId() });
        QVERIFY(geometry.ok());
        QPoint origin;
        for (const QByteArray &line : geometry.output.split('\n')) {
            if (line.startsWith("X="))
                origin.setX(line.mid(2).toInt());
            if (line.startsWith("Y="))
                origin.setY(line.mid(2).toInt());
        }
        // The one-line field is the window's top row. A target slowed down by a busy machine may miss a
        // call's timeout and is then left alone for a rest period, so the wait outlasts one.
        AccessibleElementRef element;
        QVERIFY(DesktopTools::waitFor(
            [&] { return (element = accessibility().elementAt(m_pid, origin + QPoint(40, 20))) != nullptr; },
            SlowTargetWaitMs));
        QCOMPARE(accessibility().attributeValue(element, Accessibility::RoleAttribute),
            Accessibility::TextFieldRole);
        QVERIFY(!accessibility().elementAt(m_pid + 1, origin + QPoint(40, 20)));
    }

    // A stopped program answers nothing; the caret query gives up at its timeout, an element query
    // after one short timeout, and later ones at once.
    void hungApplicationCostsOneTimeout()
    {
        QVERIFY(DesktopTools::xdotool({ "type", "x" }).ok());
        QVERIFY(waitForCaret(1));
        const AccessibleElementRef focused = accessibility().focusedElement(m_pid);
        QVERIFY(focused);
        kill(pid_t(m_pid), SIGSTOP);
        // A failed check must not leave the target stopped, or its clean-up waits forever.
        const auto resume = qScopeGuard([this] { kill(pid_t(m_pid), SIGCONT); });
        QElapsedTimer timer;
        timer.start();
        const CaretAnswer answer = askCaretAnswer();
        QVERIFY(!answer.caret);
        QVERIFY(answer.mayComeLater);
        QVERIFY(timer.elapsed() < CaretTimeoutMs + 200);
        timer.restart();
        QVERIFY(!accessibility().attributeValue(focused, Accessibility::ValueAttribute).isValid());
        QVERIFY(!accessibility().attributeValue(focused, Accessibility::RoleAttribute).isValid());
        QVERIFY(!accessibility().attributeNames(focused));
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 500, qPrintable(QString::number(elapsed)));
    }
};

TALLOWFEN_E2E_MAIN(AccessibilityE2ETest)
#include "tst_accessibility_e2e.moc"
