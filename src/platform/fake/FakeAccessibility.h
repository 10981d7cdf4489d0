#pragma once

#include "FakeAccessibleElement.h"
#include "platform/Accessibility.h"

#include <QHash>
#include <QList>

// Accessibility over fake elements. The test places elements under points and
// in focus, sends selection notices and sets what a caret query answers; the
// fake records what it was asked.
class FakeAccessibility : public Accessibility
{
    Q_OBJECT

public:
    static FakeAccessibility *install();

    std::optional<QStringList> attributeNames(const AccessibleElementRef &element) override;
    QVariant attributeValue(const AccessibleElementRef &element, const QString &attribute) override;
    bool isAttributeSettable(const AccessibleElementRef &element, const QString &attribute) override;
    AccessibleElementRef elementAt(qint64 pid, const QPoint &position) override;
    void setSelectionWatching(bool on) override { m_watchingSelections = on; }
    AccessibleElementRef focusedElement(qint64 pid) override;
    void startFocusTracking() override { m_trackingFocus = true; }
    void queryCaret(qint64 pid, int timeoutMs, CaretReply reply) override;

    // The element elementAt() gives for the application, wherever the point.
    void setElementAt(qint64 pid, const AccessibleElementRef &element) { m_elementsAt.insert(pid, element); }
    QList<QPoint> askedPoints() const { return m_askedPoints; }
    void setFocusedElement(qint64 pid, const AccessibleElementRef &element)
    {
        m_focused.insert(pid, element);
    }
    bool isWatchingSelections() const { return m_watchingSelections; }
    bool isTrackingFocus() const { return m_trackingFocus; }
    // Sends the notice that the element's selected text changed.
    void changeSelection(const AccessibleElementRef &element, qint64 pid)
    {
        emit selectedTextChanged(element, pid);
    }

    // What caret queries about the application answer, after delayMs; a delay beyond a query's
    // timeout answers no caret at the timeout, as a busy or hung application would, and one that may
    // come later. Without a caret set, queries answer at once that the application cannot tell.
    void setCaret(qint64 pid, const TextCaret &caret, int delayMs = 0);
    // The application's focus is between two elements for its next `questions` caret queries: they
    // answer at once no caret, and one that may come later.
    void moveFocus(qint64 pid, int questions) { m_focusMoving.insert(pid, questions); }
    // The process ids that caret queries asked about, in order.
    QList<qint64> caretQueries() const { return m_caretQueries; }

private:
    struct CaretSetting
    {
        TextCaret caret;
        int delayMs = 0;
    };

    static FakeAccessibleElement *fake(const AccessibleElementRef &element);

    QHash<qint64, AccessibleElementRef> m_elementsAt;
    QHash<qint64, AccessibleElementRef> m_focused;
    QList<QPoint> m_askedPoints;
    QHash<qint64, CaretSetting> m_carets;
    QHash<qint64, int> m_focusMoving;
    QList<qint64> m_caretQueries;
    bool m_watchingSelections = false;
    bool m_trackingFocus = false;
};
