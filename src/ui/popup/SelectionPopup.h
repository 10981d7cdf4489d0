#pragma once

#include "engine/IOSMenuItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class IOSTextMenuViewController;
class TransparentWindow;

// The selection popup's windows: the one window its rows are shown in and
// the popup on screen, at most one. The composition root makes it and hands
// it what the engine asks to show.
class SelectionPopup : public QObject
{
    Q_OBJECT

public:
    explicit SelectionPopup(QObject *parent = nullptr);
    ~SelectionPopup() override;

    // Shows the items centred above the pointer (desktop pixels), in place of the popup shown before.
    void show(const QPoint &pointer, const QList<IOSMenuItem> &items);
    // The popup on screen, or one just closed whose deletion waits for the event loop; null when none.
    IOSTextMenuViewController *shownMenu() const;
    TransparentWindow &window() const { return *m_window; }

private:
    std::unique_ptr<TransparentWindow> m_window;
    QPointer<IOSTextMenuViewController> m_shown;
};
