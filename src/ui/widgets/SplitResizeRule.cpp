#include "SplitResizeRule.h"

#include <QEvent>
#include <QSplitter>

SplitResizeRule::SplitResizeRule(QSplitter *splitter, int firstKeptUpTo, int secondKeptUpTo)
    : QObject(splitter)
    , m_splitter(splitter)
    , m_keptUpTo { firstKeptUpTo, secondKeptUpTo }
{
    splitter->installEventFilter(this);
}

// The splitter shares the change by its views' stretch factors when it handles the resize, just after this.
bool SplitResizeRule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_splitter && event->type() == QEvent::Resize) {
        const QList<int> sizes = m_splitter->sizes();
        for (int view = 0; view < std::min<qsizetype>(sizes.size(), 2); ++view)
            m_splitter->setStretchFactor(view, sizes.at(view) <= m_keptUpTo[view] ? 0 : 1);
    }
    return QObject::eventFilter(watched, event);
}
