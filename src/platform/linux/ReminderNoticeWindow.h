#pragma once

#include <QWidget>

// A reminder's notice where the desktop has no notification service: a small
// window at the top right of the screen that never takes the keyboard from
// the window the user works in, with Open and Dismiss.
class ReminderNoticeWindow : public QWidget
{
    Q_OBJECT

public:
    static inline const QString Title = QStringLiteral("Tallowfen reminder");

    ReminderNoticeWindow(const QString &summary, const QString &body);

    // Shows the window below the `stacked` notices already shown.
    void showAtTopRight(int stacked);

signals:
    void openRequested();
};
