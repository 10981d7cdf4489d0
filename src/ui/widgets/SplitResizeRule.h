#pragma once

#include <QObject>

class QSplitter;

// How a two-view splitter shares a change of its size: a view no larger than its own limit keeps its size,
// a larger one takes its part of the change. So a list narrowed to its least width stays so while the
// window grows, and the editor beside it takes the room.
class SplitResizeRule : public QObject
{
    Q_OBJECT

public:
    // The rule lives as long as the splitter.
    SplitResizeRule(QSplitter *splitter, int firstKeptUpTo, int secondKeptUpTo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSplitter *m_splitter;
    int m_keptUpTo[2];
};
