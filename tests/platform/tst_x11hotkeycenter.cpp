/*
 * Checks that X11HotKeyCenter::modifierMask and X11KeyTable::flagsForState undo each other for
 * every combination of the four modifier flags, and that other flag bits add nothing to the mask.
 */
#include "TestMain.h"
#include "platform/x11/X11HotKeyCenter.h"
#include "platform/x11/X11KeyTable.h"

using namespace MacKeys;

class X11HotKeyCenterTest : public QObject
{
    Q_OBJECT

private slots:
    // A grab must ask for the same modifiers that a recorded key press reports.
    void modifierMaskIsTheInverseOfTheRecordedState()
    {
        const Flags each[] = { Shift, Control, Option, Command };
        // Each of the 16 values picks a subset of the four flags, one bit per flag.
        for (int combination = 0; combination < 16; ++combination) {
            Flags flags = 0;
            for (int bit = 0; bit < 4; ++bit) {
                if (combination & (1 << bit))
                    flags |= each[bit];
            }
            QCOMPARE(X11KeyTable::flagsForState(X11HotKeyCenter::modifierMask(flags)), flags);
        }
    }

    void otherFlagBitsGiveNoModifier()
    {
        QCOMPARE(X11HotKeyCenter::modifierMask(0x10000 | 0x100 | 0x8), std::uint16_t(0));
    }
};

TALLOWFEN_TEST_MAIN(X11HotKeyCenterTest)
#include "tst_x11hotkeycenter.moc"
