/*
 * Reads the desktop's IsEnabled switch asynchronously and sets it on only when the reply says it
 * is off, remembering that it did so. switchOn() records the wish and sends the Get; the reply
 * decides. restore() drops the wish and sets the switch back off only if this object turned it on.
 * The destructor calls restore(). Set calls are sent without waiting for an answer.
 */
#include "AccessibilityBusStatus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {
const QString Service = QStringLiteral("org.a11y.Bus");
const QString Path = QStringLiteral("/org/a11y/bus");
const QString StatusInterface = QStringLiteral("org.a11y.Status");
const QString IsEnabled = QStringLiteral("IsEnabled");

// Builds a call to the standard Properties interface of the bus object; `method` is Get or Set.
QDBusMessage propertyCall(const QString &method)
{
    return QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"), method);
}
} // namespace

AccessibilityBusStatus::~AccessibilityBusStatus()
{
    restore();
}

void AccessibilityBusStatus::switchOn()
{
    m_wanted = true;
    QDBusMessage get = propertyCall(QStringLiteral("Get"));
    get.setArguments({ StatusInterface, IsEnabled });
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        // deleteLater keeps the watcher alive until this slot has returned.
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> enabled = *watcher;
        // If restore() ran before the reply came, m_wanted is false and a late answer switches
        // nothing on. An error reply leaves the switch alone.
        if (m_wanted && !m_switchedOn && enabled.isValid() && !enabled.value().variant().toBool()) {
            set(true);
            m_switchedOn = true;
        }
    });
}

void AccessibilityBusStatus::restore()
{
    m_wanted = false;
    // Only a switch this object turned on is turned back off, so a desktop that had it on already
    // keeps it on.
    if (!m_switchedOn)
        return;
    set(false);
    m_switchedOn = false;
}

void AccessibilityBusStatus::set(bool enabled)
{
    QDBusMessage message = propertyCall(QStringLiteral("Set"));
    message.setArguments({ StatusInterface, IsEnabled, QVariant::fromValue(QDBusVariant(enabled)) });
    // NoBlock sends the message and returns at once, so a failed Set goes unnoticed.
    QDBusConnection::sessionBus().call(message, QDBus::NoBlock);
}
