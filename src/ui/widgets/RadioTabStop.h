#pragma once

#include <QObject>

class QButtonGroup;

// Keeps an exclusive group of radio buttons on the Tab road. Qt leaves one button of such a group in the
// Tab chain, the one that last had the keyboard, and the arrows choose among the others; once that button
// is disabled, Tab passes the whole group and the keyboard can choose none of it. The Tab stop then moves
// to the chosen button, or to the first one that can be chosen.
class RadioTabStop : public QObject
{
    Q_OBJECT

public:
    // Watches the buttons the group holds now; lives as long as the group.
    explicit RadioTabStop(QButtonGroup *group);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepOneStopEnabled();

    QButtonGroup *m_group;
};
