#pragma once

#include "platform/Accessibility.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QTimer>

// One question, asked without blocking, where the caret stands in a text
// element of another application: its role, states and caret offset in one
// round trip to the application, then the character before the caret. The
// reply runs once, with nothing when the element is no text, a password
// field, or the application does not answer before the deadline; then the
// query deletes itself; an answer missed for time says it may come later.
class AtspiCaretQuery : public QObject
{
    Q_OBJECT

public:
    static void start(const QDBusConnection &bus, const QString &service, const QString &path, qint64 pid,
        int timeoutMs, Accessibility::CaretReply reply);
    // Replies no caret from the event loop, as a query that failed would.
    static void answerNothing(Accessibility::CaretReply reply, bool mayComeLater);

private:
    AtspiCaretQuery(const QDBusConnection &bus, const QString &service, const QString &path, qint64 pid,
        int timeoutMs, Accessibility::CaretReply reply);

    QDBusPendingCall call(const QString &interface, const QString &method, const QVariantList &arguments);
    void askRoleStateAndOffset();
    void onRoleStateAndOffset();
    void askCharacterBefore();
    void finish(const CaretAnswer &answer);

    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    QTimer m_deadline;
    Accessibility::CaretReply m_reply;
    TextCaret m_caret;
    QList<QDBusPendingCall> m_pending;
};
