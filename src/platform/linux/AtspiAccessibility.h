#pragma once

#include "platform/Accessibility.h"
#include "platform/linux/AccessibilityBusStatus.h"
#include "platform/linux/UnresponsiveApplications.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

struct _AtspiAccessible;
struct _AtspiEvent;
struct _AtspiEventListener;
struct _AtspiText;
class AtspiElement;

// Accessibility through AT-SPI (libatspi). Its notices come in through the
// GLib main context, which Qt's event dispatcher runs on the main thread.
// Element queries are synchronous calls with a short timeout; the caret query
// goes over a connection of its own without blocking.
//
// Roles: an entry or a single-line text is a text field, a multi-line text a
// text area, a label or static text a static text, a web document a web area,
// a password text a secure text field. Only elements with AT-SPI's Text
// interface have a value and selected ranges, and a password field never
// shows them.
class AtspiAccessibility : public Accessibility
{
    Q_OBJECT

public:
    AtspiAccessibility();
    ~AtspiAccessibility() override;

    std::optional<QStringList> attributeNames(const AccessibleElementRef &element) override;
    QVariant attributeValue(const AccessibleElementRef &element, const QString &attribute) override;
    bool isAttributeSettable(const AccessibleElementRef &element, const QString &attribute) override;
    AccessibleElementRef elementAt(qint64 pid, const QPoint &position) override;

    void setSelectionWatching(bool on) override;
    AccessibleElementRef focusedElement(qint64 pid) override;
    void startFocusTracking() override;
    void queryCaret(qint64 pid, int timeoutMs, CaretReply reply) override;

private:
    // One question to an element's application: each of its calls is timed, and once one ran into
    // the timeout the application is asked nothing more.
    struct Question
    {
        _AtspiAccessible *accessible;
        QString busName;
        QElapsedTimer call;
    };

    bool connectBus();
    void connectCaretBus();
    // A question to the element when its application may be asked now.
    std::optional<Question> ask(const AccessibleElementRef &element);
    bool answered(Question &question) { return m_unresponsive.answered(question.busName, question.call); }
    QString roleOf(Question &question);
    std::optional<bool> hasState(Question &question, int state);
    QVariant textAttribute(Question &question, const QString &attribute);
    std::optional<QList<AccessibleTextRange>> selectedRanges(Question &question, _AtspiText *text);
    AccessibleElementRef deepestAt(Question &window, const QPoint &position);
    qint64 pidOf(const AtspiElement &element);
    _AtspiAccessible *applicationOf(qint64 pid);

    static void onSelectionChanged(_AtspiEvent *event, void *self);
    static void onFocusChanged(_AtspiEvent *event, void *self);

    bool m_connected = false;
    UnresponsiveApplications m_unresponsive;
    AccessibilityBusStatus m_busStatus;
    _AtspiEventListener *m_selectionListener = nullptr;
    _AtspiEventListener *m_focusListener = nullptr;
    AccessibleElementRef m_focused;
    qint64 m_focusedPid = 0;
    // The applications that have shown a focused element since tracking began: when none of theirs is
    // focused now, the focus is on its way from one element to the next.
    QSet<qint64> m_focusShown;
    QHash<QString, qint64> m_pids; // by bus name
    std::optional<QDBusConnection> m_caretBus;
};
