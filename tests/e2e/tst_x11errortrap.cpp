/*
 * Checks X11ErrorTrap against two live Xlib connections opened through X11Display. initTestCase
 * installs countError as Xlib's process-wide error handler, so any error a trap does not take is
 * counted there; init zeroes the count before each test. Each test sends a request that fails on
 * one connection, then checks whether the trap for that connection caught it or the counting
 * handler saw it. This covers a trap that has just ended and traps nested on different displays.
 */
#include "E2EMain.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>

namespace {

// Errors that reached the process-wide handler instead of a trap.
int errorsSeenByDefault = 0;

int countError(Display *, XErrorEvent *)
{
    ++errorsSeenByDefault;
    return 0;
}

// A request that fails: there is no such window.
void failOn(Display *display)
{
    XMapWindow(display, 0x7FFFFFF);
}

} // namespace

// X protocol errors on our own connections must not end the program.
class X11ErrorTrapTest : public QObject
{
    Q_OBJECT

private:
    X11Display m_first = X11Display::open();
    X11Display m_second = X11Display::open();
    XErrorHandler m_handlerBefore = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_first && m_second);
        // The previous handler is kept so that cleanupTestCase can put it back.
        m_handlerBefore = XSetErrorHandler(&countError);
    }

    void cleanupTestCase() { XSetErrorHandler(m_handlerBefore); }

    void init() { errorsSeenByDefault = 0; }

    void errorOfTheTrappedDisplayIsCaught()
    {
        X11ErrorTrap trap(m_first.get());
        failOn(m_first.get());
        QVERIFY(trap.failed());
        QCOMPARE(errorsSeenByDefault, 0);
    }

    void requestsThatSucceedLeaveItClean()
    {
        X11ErrorTrap trap(m_first.get());
        XNoOp(m_first.get());
        QVERIFY(!trap.failed());
    }

    void errorSentJustBeforeTheTrapEndsIsStillCaught()
    {
        {
            X11ErrorTrap trap(m_first.get());
            failOn(m_first.get());
        }
        // XSync makes the server's answer to the failed request arrive now; had the ended trap let
        // it through, the counting handler would show 1.
        XSync(m_first.get(), False);
        QCOMPARE(errorsSeenByDefault, 0);
    }

    void otherDisplaysKeepTheirHandler()
    {
        X11ErrorTrap trap(m_first.get());
        failOn(m_second.get());
        XSync(m_second.get(), False);
        // The second connection has no trap, so its error goes to the counting handler, and the
        // first trap stays unset.
        QCOMPARE(errorsSeenByDefault, 1);
        QVERIFY(!trap.failed());
    }

    void nestedTrapsEachCatchTheirDisplay()
    {
        X11ErrorTrap outer(m_first.get());
        {
            X11ErrorTrap inner(m_second.get());
            failOn(m_first.get());
            XSync(m_first.get(), False);
            QVERIFY(!inner.failed());
        }
        QVERIFY(outer.failed());
        // With the inner trap destroyed, an error on the second display reaches the counting
        // handler again.
        failOn(m_second.get()); // the inner trap is gone
        XSync(m_second.get(), False);
        QCOMPARE(errorsSeenByDefault, 1);
    }
};

TALLOWFEN_E2E_MAIN(X11ErrorTrapTest)
#include "tst_x11errortrap.moc"
