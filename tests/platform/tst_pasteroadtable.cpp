/*
 * Checks the table that uses a window's X11 instance and class names to pick which keys paste and
 * copy, which way text is pasted, and how the window behaves after a paste. find() returns a
 * reference to one entry of entries(), falling back to the last entry for an unknown window.
 * chordKeys, road and habits then read that entry. Keys are written with the MacKeys names, with
 * Command standing where a row name or variable says Ctrl.
 */
#include "TestMain.h"
#include "platform/x11/PasteRoadTable.h"

using Keys = PasteRoadTable::Keys;
using Road = KeySender::PasteRoad;
using namespace MacKeys;

// Lets the Keys pair be a column of the data table.
Q_DECLARE_METATYPE(Keys)

// The keys are pressed end to end in tests/e2e/tst_keysender.cpp and the roads are taken in real
// applications in tests/e2e/tst_realapps_terminals_e2e.cpp.
class PasteRoadTableTest : public QObject
{
    Q_OBJECT

private slots:
    void chordsFollowTheWindowClass_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<Keys>("paste");
        QTest::addColumn<Keys>("copy");
        // An empty pair means the window has no paste chord at all.
        const Keys none {};
        const Keys ctrlV { V, Command }, ctrlC { C, Command };
        const Keys ctrlShiftV { V, Command | Shift }, ctrlShiftC { C, Command | Shift };
        QTest::newRow("GNOME Terminal") << "gnome-terminal-server"
                                        << "Gnome-terminal" << ctrlShiftV << ctrlShiftC;
        QTest::newRow("xfce4-terminal") << "xfce4-terminal"
                                        << "Xfce4-terminal" << ctrlShiftV << ctrlShiftC;
        QTest::newRow("LXTerminal") << "lxterminal"
                                    << "Lxterminal" << ctrlShiftV << ctrlShiftC;
        QTest::newRow("Konsole") << "konsole"
                                 << "konsole" << ctrlShiftV << ctrlShiftC;
        QTest::newRow("Alacritty, by its class") << "Alacritty"
                                                 << "Alacritty" << ctrlShiftV << ctrlShiftC;
        QTest::newRow("st") << "st-256color"
                            << "st-256color" << ctrlShiftV << ctrlShiftC;
        // The xterm family gets no paste chord but keeps the Ctrl+Shift+C copy.
        QTest::newRow("stock xterm types") << "xterm"
                                           << "XTerm" << none << ctrlShiftC;
        QTest::newRow("uxterm by its instance") << "uxterm"
                                                << "UXTerm" << none << ctrlShiftC;
        QTest::newRow("rxvt-unicode types") << "urxvt"
                                            << "URxvt" << none << ctrlShiftC;
        // Emacs pastes with Y and Command and copies with W and Option.
        QTest::newRow("Emacs yanks") << "emacs"
                                     << "Emacs" << Keys { Y, Command } << Keys { W, Option };
        // Here the instance names a terminal with the chord while the class says XTerm, and the
        // row expects the keys that go with the instance.
        QTest::newRow("xterm named as a terminal with the chord") << "gnome-terminal"
                                                                  << "XTerm" << ctrlShiftV << ctrlShiftC;
        QTest::newRow("a browser") << "Navigator"
                                   << "firefox" << ctrlV << ctrlC;
        QTest::newRow("an editor") << "code"
                                   << "Code" << ctrlV << ctrlC;
        // With no instance and no class, the lookup falls back to plain Ctrl+V and Ctrl+C.
        QTest::newRow("no class") << ""
                                  << "" << ctrlV << ctrlC;
    }

    void chordsFollowTheWindowClass()
    {
        QFETCH(QString, instance);
        QFETCH(QString, windowClass);
        const PasteRoadTable::Entry &entry = PasteRoadTable::find(instance, windowClass);
        QTEST(PasteRoadTable::chordKeys(entry, KeySender::Chord::Paste), "paste");
        QTEST(PasteRoadTable::chordKeys(entry, KeySender::Chord::Copy), "copy");
    }

    void roadFollowsTheTextAndTheWindow_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typable");
        QTest::addColumn<Road>("road");
        // The typable column says whether key presses can produce the whole text; the rows marked
        // false hold text they cannot.
        QTest::newRow("editor, several lines") << "gedit"
                                               << "a\nb" << true << Road::Clipboard;
        // An editor takes every text from the clipboard, whether or not keys could type it.
        QTest::newRow("editor, keys cannot type it") << "gedit"
                                                     << "a\uFFFC" << false << Road::Clipboard;
        QTest::newRow("guarding terminal, one line") << "xfce4-terminal"
                                                     << "ab" << true << Road::Clipboard;
        // A terminal that guards multi-line pastes takes one line from the clipboard but gets
        // several lines typed; a line feed and a carriage return both count as a break.
        QTest::newRow("guarding terminal, several lines") << "xfce4-terminal"
                                                          << "a\nb" << true << Road::Typed;
        QTest::newRow("guarding terminal, CR line break") << "tilix"
                                                          << "a\rb" << true << Road::Typed;
        // When such text cannot be typed either, no road is left.
        QTest::newRow("guarding terminal, lines keys cannot type") << "xfce4-terminal"
                                                                   << "a\n\uFFFC" << false << Road::None;
        // A terminal without that guard gets several lines from the clipboard.
        QTest::newRow("other terminal, several lines") << "lxterminal"
                                                       << "a\nb" << true << Road::Clipboard;
        // xterm has even a single line typed, and gets no road at all when keys cannot type the
        // text.
        QTest::newRow("xterm") << "xterm"
                               << "ab" << true << Road::Typed;
        QTest::newRow("xterm, keys cannot type it") << "xterm"
                                                    << "a\uFFFC" << false << Road::None;
        QTest::newRow("Emacs, several lines") << "emacs"
                                              << "a\nb" << true << Road::Clipboard;
    }

    void roadFollowsTheTextAndTheWindow()
    {
        QFETCH(QString, instance);
        QFETCH(QString, text);
        QFETCH(bool, typable);
        // Only the instance is given, with an empty class, so these rows are matched by instance
        // alone.
        QTEST(PasteRoadTable::road(PasteRoadTable::find(instance, {}), text, typable), "road");
    }

    // Browsers and office suites read a paste again, and with GTK 4 insert it late; Chromium drops the
    // spaces that end it, LibreOffice the line break; xfce4-terminal reads the text twice.
    void pasteHabitsFollowTheWindowClass_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("readsAgain");
        QTest::addColumn<bool>("insertsLate");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<int>("textReads");
        // The dropped column holds the characters lost at the end of a paste and is empty when
        // none are lost.
        QTest::newRow("Firefox ESR") << "Navigator"
                                     << "firefox-esr" << true << true << "" << 1;
        QTest::newRow("Chromium") << "chromium"
                                  << "Chromium" << true << true << " " << 1;
        QTest::newRow("Google Chrome") << "google-chrome"
                                       << "Google-chrome" << true << true << " " << 1;
        QTest::newRow("LibreOffice Writer") << "libreoffice"
                                            << "libreoffice-writer" << true << true << "\n"
                                            << 1;
        QTest::newRow("a GTK 4 editor") << "gnome-text-editor"
                                        << "Gnome-text-editor" << false << true << "" << 1;
        QTest::newRow("a GTK 3 editor") << "gedit"
                                        << "Gedit" << false << false << "" << 1;
        QTest::newRow("a terminal that looks for line breaks")
            << "xfce4-terminal"
            << "Xfce4-terminal" << false << false << "" << 2;
        QTest::newRow("a terminal") << "lxterminal"
                                    << "Lxterminal" << false << false << "" << 1;
        QTest::newRow("no class") << ""
                                  << "" << false << false << "" << 1;
    }

    void pasteHabitsFollowTheWindowClass()
    {
        QFETCH(QString, instance);
        QFETCH(QString, windowClass);
        const KeySender::PasteHabits habits
            = PasteRoadTable::habits(PasteRoadTable::find(instance, windowClass), "text", true);
        QTEST(habits.readsAgain, "readsAgain");
        QTEST(habits.insertsLate, "insertsLate");
        QTEST(habits.droppedAtEnd, "dropped");
        QTEST(habits.textReads, "textReads");
    }

    void onlyLibreOfficeTakesRepeatsStampedAlikeForOne_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("apart");
        QTest::newRow("LibreOffice Writer") << "libreoffice"
                                            << "libreoffice-writer" << true;
        // LibreOffice is also recognised when started under the soffice name.
        QTest::newRow("LibreOffice started as soffice") << "soffice"
                                                        << "Soffice" << true;
        QTest::newRow("Firefox ESR") << "Navigator"
                                     << "firefox-esr" << false;
        QTest::newRow("a GTK editor") << "gedit"
                                      << "Gedit" << false;
        QTest::newRow("no class") << ""
                                  << "" << false;
    }

    void onlyLibreOfficeTakesRepeatsStampedAlikeForOne()
    {
        QFETCH(QString, instance);
        QFETCH(QString, windowClass);
        const PasteRoadTable::Entry &entry = PasteRoadTable::find(instance, windowClass);
        QTEST(entry.repeatsStampedApart, "apart");
        // Its separate handling of repeats leaves its paste chord as plain Ctrl+V.
        QCOMPARE(PasteRoadTable::chordKeys(entry, KeySender::Chord::Paste), (Keys { V, Command }));
    }

    // The entry for every other window is found for no class, and comes last.
    void otherWindowsHaveTheLastEntry()
    {
        // Comparing addresses shows that find() returns the table's own last entry and not a copy.
        QCOMPARE(&PasteRoadTable::find("no-such-program", "Nope"), &PasteRoadTable::entries().back());
        QVERIFY(PasteRoadTable::entries().back().windowClasses.empty());
    }
};

TALLOWFEN_TEST_MAIN(PasteRoadTableTest)
#include "tst_pasteroadtable.moc"
