/*
 * Shows alerts through Qt message boxes and checks that an alert's sign picks the box icon. It
 * also checks that the text is shown verbatim and that clicking a button reports that button's
 * index to the callback given to show().
 */
#include "TestMain.h"
#include "platform/linux/MessageBoxAlerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <optional>

// Lets Alert::Sign be a column of the data table.
Q_DECLARE_METATYPE(Alert::Sign)

// The desktop's alerts (Qt's message box), answered as a user answers them.
class MessageBoxAlertsTest : public QObject
{
    Q_OBJECT

    MessageBoxAlerts m_alerts;

    // Returns the first visible message box among the top-level windows, or null when none is
    // open.
    static QMessageBox *shownBox()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
                return box;
        }
        return nullptr;
    }

private slots:
    void signChoosesTheIcon_data()
    {
        QTest::addColumn<Alert::Sign>("sign");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::newRow("warning") << Alert::Sign::Warning << QMessageBox::Warning;
        QTest::newRow("information") << Alert::Sign::Information << QMessageBox::Information;
        QTest::newRow("critical") << Alert::Sign::Critical << QMessageBox::Critical;
    }

    void signChoosesTheIcon()
    {
        QFETCH(Alert::Sign, sign);
        QFETCH(QMessageBox::Icon, icon);
        std::optional<int> answered;
        // The percent sign and the markup check that the text is shown as plain text and not read
        // as rich text.
        m_alerts.show(
            { .title = "Title", .text = "50% <b>done</b>", .buttons = { "Ok", "Cancel" }, .sign = sign },
            [&answered](int button) { answered = button; });
        QMessageBox *box = shownBox();
        QVERIFY(box);
        QCOMPARE(box->icon(), icon);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), "50% <b>done</b>");
        const auto buttons = box->buttons();
        const auto cancel = std::find_if(buttons.begin(), buttons.end(),
            [](QAbstractButton *button) { return button->text() == "Cancel"; });
        QVERIFY(cancel != buttons.end());
        (*cancel)->click();
        // The answer may come back through the event loop, so the test waits for it; Cancel is
        // second in the button list and so answers 1.
        QTRY_VERIFY(answered.has_value());
        QCOMPARE(*answered, 1);
    }
};

TALLOWFEN_TEST_MAIN(MessageBoxAlertsTest)
#include "tst_messageboxalerts.moc"
