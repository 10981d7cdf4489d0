/*
 * Asks another application over D-Bus, without blocking, where the caret stands in one of its text
 * elements. Role, state set and caret offset go out together, and once all three have finished,
 * the character before the caret is fetched if the offset is above zero. A single-shot deadline
 * bounds the whole query, and each call's own timeout is whatever time the deadline has left.
 * finish is the only way out: it runs the reply at most once, stops the deadline and schedules the
 * object's deletion, so any notice that arrives afterwards does nothing.
 */
#include "AtspiCaretQuery.h"

#include <atspi/atspi-constants.h>

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString TextInterface = QStringLiteral("org.a11y.atspi.Text");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A state set travels as two 32-bit words, states 0 to 31 in the first.
bool hasState(const QList<uint> &words, AtspiStateType state)
{
    // Example: state 33 falls in word 1, bit 1; a state whose word lies past the end of the list
    // reads as absent.
    const int word = state / 32;
    return word < words.size() && (words.at(word) & (1u << (state % 32)));
}

// A call that ran out of time may be answered when asked again; any other error (no text interface,
// the element or the application gone) stays.
bool isLate(const QDBusError &error)
{
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout
        || error.type() == QDBusError::TimedOut;
}
} // namespace

void AtspiCaretQuery::start(const QDBusConnection &bus, const QString &service, const QString &path,
    qint64 pid, int timeoutMs, Accessibility::CaretReply reply)
{
    // The query owns itself; nothing keeps this pointer, and finish's deleteLater frees it.
    auto *query = new AtspiCaretQuery(bus, service, path, pid, timeoutMs, std::move(reply));
    query->askRoleStateAndOffset();
}

void AtspiCaretQuery::answerNothing(Accessibility::CaretReply reply, bool mayComeLater)
{
    // Queued with a zero timeout, so the reply never runs inside the caller's own call, just as a
    // real query's answer comes from the event loop.
    QTimer::singleShot(0, [reply = std::move(reply), mayComeLater] {
        reply({ std::nullopt, mayComeLater });
    });
}

AtspiCaretQuery::AtspiCaretQuery(const QDBusConnection &bus, const QString &service, const QString &path,
    qint64 pid, int timeoutMs, Accessibility::CaretReply reply)
    : m_bus(bus)
    , m_service(service)
    , m_path(path)
    , m_reply(std::move(reply))
{
    m_caret.pid = pid;
    m_deadline.setSingleShot(true);
    // Running out of time gives no caret and says it may come later.
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish({ std::nullopt, true }); });
    m_deadline.start(timeoutMs);
}

QDBusPendingCall AtspiCaretQuery::call(
    const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, m_path, interface, method);
    message.setArguments(arguments);
    // The deadline's remaining time becomes the call's timeout, so no call outlives the query; the
    // value is clamped to at least 1 so that a due timer still gives a positive timeout.
    return m_bus.asyncCall(message, std::max(1, m_deadline.remainingTime()));
}

// The three questions go out at once; the answers are looked at when the last one is in.
void AtspiCaretQuery::askRoleStateAndOffset()
{
    // The order is fixed: onRoleStateAndOffset reads indexes 0, 1 and 2 as role, state and offset.
    // CaretOffset is read as a property, so it comes back wrapped in a variant.
    m_pending = { call(AccessibleInterface, QStringLiteral("GetRole"), {}),
        call(AccessibleInterface, QStringLiteral("GetState"), {}),
        call(PropertiesInterface, QStringLiteral("Get"), { TextInterface, QStringLiteral("CaretOffset") }) };
    for (const QDBusPendingCall &pending : m_pending) {
        // Each watcher is a child of the query, so a watcher still waiting is deleted with it.
        auto *watcher = new QDBusPendingCallWatcher(pending, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
            watcher->deleteLater();
            // Answers that came in together are all finished at the first one's notice; the notices of
            // the others then find the questions already looked at.
            if (m_pending.isEmpty())
                return;
            for (const QDBusPendingCall &each : m_pending) {
                if (!each.isFinished())
                    return;
            }
            onRoleStateAndOffset();
        });
    }
}

void AtspiCaretQuery::onRoleStateAndOffset()
{
    const QDBusPendingReply<uint> role = m_pending.at(0);
    const QDBusPendingReply<QList<uint>> state = m_pending.at(1);
    const QDBusPendingReply<QDBusVariant> offset = m_pending.at(2);
    // Emptying the list marks the questions as looked at for the watchers whose notices are still
    // queued.
    m_pending.clear();
    for (const QDBusPendingCall &reply : std::initializer_list<QDBusPendingCall> { role, state, offset }) {
        if (reply.isError()) {
            // The first failed call decides the answer: a timeout may be answered later, while any
            // other error is final.
            finish({ std::nullopt, isLate(reply.error()) });
            return;
        }
    }
    // A password field is answered with a default-built answer, so its text is never asked for.
    if (role.value() == ATSPI_ROLE_PASSWORD_TEXT) {
        finish({});
        return;
    }
    // Qt marks only its multi-line texts.
    m_caret.terminal = role.value() == ATSPI_ROLE_TERMINAL;
    // A terminal never counts as single-line, whatever its states say.
    m_caret.singleLine = !m_caret.terminal && !hasState(state.value(), ATSPI_STATE_MULTI_LINE);
    // A variant that does not convert to a number gives 0 here.
    m_caret.offset = offset.value().variant().toInt();
    // At offset zero or below there is no character before the caret, so the answer goes out
    // without a second call; a negative offset is reported as 0.
    if (m_caret.offset <= 0) {
        m_caret.offset = 0;
        finish({ m_caret });
        return;
    }
    askCharacterBefore();
}

void AtspiCaretQuery::askCharacterBefore()
{
    // GetText takes start and end offsets: at offset 5 it asks for 4 to 5, the one character
    // before the caret.
    const QDBusPendingCall pending
        = call(TextInterface, QStringLiteral("GetText"), { m_caret.offset - 1, m_caret.offset });
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QString> text = *watcher;
        if (text.isError()) {
            finish({ std::nullopt, isLate(text.error()) });
            return;
        }
        m_caret.characterBefore = text.value();
        finish({ m_caret });
    });
}

void AtspiCaretQuery::finish(const CaretAnswer &answer)
{
    // Without a reply the query has already finished, for example when the deadline fired first;
    // later notices stop here.
    if (!m_reply)
        return;
    // The reply is moved out and cleared before it runs, so a finish reached again from inside it
    // returns at once.
    const Accessibility::CaretReply reply = std::move(m_reply);
    m_reply = nullptr;
    m_deadline.stop();
    // The deletion is deferred, so the object is still alive while the reply runs.
    deleteLater();
    reply(answer);
}
