/*
 * Builds a small always-on-top tool window showing a reminder's summary and notes, with Open and
 * Dismiss buttons. It places the window at the top right of the primary screen.
 */
#include "ReminderNoticeWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

ReminderNoticeWindow::ReminderNoticeWindow(const QString &summary, const QString &body)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("reminderNoticeWindow"));
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is shown without activation, so keyboard focus stays where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *title = new QLabel(summary);
    title->setObjectName(QStringLiteral("noticeSummary"));
    title->setAccessibleName(tr("Reminder"));
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *notes = new QLabel(body);
    notes->setObjectName(QStringLiteral("noticeBody"));
    notes->setAccessibleName(tr("Notes"));
    notes->setWordWrap(true);
    // Empty notes hide their label, so the window shrinks to the summary and the buttons.
    notes->setVisible(!body.isEmpty());
    auto *open = new QPushButton(tr("&Open"));
    open->setObjectName(QStringLiteral("noticeOpenButton"));
    open->setAccessibleName(tr("Open"));
    auto *dismiss = new QPushButton(tr("&Dismiss"));
    dismiss->setObjectName(QStringLiteral("noticeDismissButton"));
    dismiss->setAccessibleName(tr("Dismiss"));
    connect(open, &QPushButton::clicked, this, [this] {
        emit openRequested();
        close();
    });
    connect(dismiss, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(dismiss);
    buttons->addWidget(open);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(notes);
    layout->addLayout(buttons);
    setFixedWidth(320);
}

void ReminderNoticeWindow::showAtTopRight(int stacked)
{
    // Sizing the window first makes height() below its final height.
    adjustSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    constexpr int Margin = 12;
    // Each earlier notice counts as this window's height plus the margin. For example, with a
    // 1920-wide area at top 0, height 100 and stacked 2, x is 1919-320-12 = 1587 and y is 12+2*112
    // = 236.
    move(area.right() - width() - Margin, area.top() + Margin + stacked * (height() + Margin));
    show();
}
