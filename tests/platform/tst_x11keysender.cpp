/*
 * Checks X11KeySender::isTerminal against the instance and class names that X windows report, for
 * common terminals, two other programs and an empty pair.
 */
#include "TestMain.h"
#include "platform/x11/X11KeySender.h"

// What can be checked without an X server; the presses themselves are
// checked end to end (tests/e2e/tst_keysender.cpp).
class X11KeySenderTest : public QObject
{
    Q_OBJECT

private slots:
    void terminalsAreKnownByWindowClass_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("terminal");
        // A window's instance and class names can differ in case or wording, as XTerm and
        // Gnome-terminal show, so the check is given both names.
        QTest::newRow("xterm") << "xterm"
                               << "XTerm" << true;
        QTest::newRow("GNOME Terminal") << "gnome-terminal-server"
                                        << "Gnome-terminal" << true;
        QTest::newRow("Konsole") << "konsole"
                                 << "konsole" << true;
        QTest::newRow("Alacritty") << "Alacritty"
                                   << "Alacritty" << true;
        QTest::newRow("kitty") << "kitty"
                               << "kitty" << true;
        // st reports its terminal type in both names, here with the 256color suffix.
        QTest::newRow("st") << "st-256color"
                            << "st-256color" << true;
        QTest::newRow("rxvt-unicode") << "urxvt"
                                      << "URxvt" << true;
        QTest::newRow("a browser") << "Navigator"
                                   << "firefox" << false;
        QTest::newRow("an editor") << "code"
                                   << "Code" << false;
        // Empty names, as on a window with no class, give false.
        QTest::newRow("no class") << ""
                                  << "" << false;
    }

    void terminalsAreKnownByWindowClass()
    {
        QFETCH(QString, instance);
        QFETCH(QString, windowClass);
        QFETCH(bool, terminal);
        QCOMPARE(X11KeySender::isTerminal(instance, windowClass), terminal);
    }
};

TALLOWFEN_TEST_MAIN(X11KeySenderTest)
#include "tst_x11keysender.moc"
