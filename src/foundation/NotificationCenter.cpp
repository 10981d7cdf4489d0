/*
 * Keeps observers in a map keyed by a token that only grows, so walking the map delivers in the
 * order observers were added. Post gathers the matching handlers before calling any of them, so an
 * observer added or removed by a handler does not disturb the walk. A handler whose observer was
 * removed during the delivery is skipped.
 */
#include "NotificationCenter.h"

#include "foundation/Singletons.h"

#include <QPointer>
#include <vector>

NotificationCenter &NotificationCenter::defaultCenter()
{
    // Never destroyed: singletons that observe notifications may still remove
    // their observers while static objects are torn down at exit.
    static NotificationCenter *center = new NotificationCenter;
    // The static's initializer registers the reset exactly once, on first use.
    static const bool registered = (Singletons::registerReset([] { center->resetForTesting(); }), true);
    Q_UNUSED(registered)
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(
    const QString &name, Handler handler, const void *object)
{
    // Tokens start at 1 and only grow, so a removed token is never reused.
    const Token token = m_nextToken++;
    m_observers.emplace(token, Observer { name, object, std::make_shared<Handler>(std::move(handler)) });
    return token;
}

NotificationCenter::Token NotificationCenter::addObserver(
    const QString &name, QObject *context, Handler handler, const void *object)
{
    const Token token = addObserver(name, std::move(handler), object);
    // Erasing a token that is already gone does nothing, so an earlier explicit removal is
    // harmless.
    QObject::connect(context, &QObject::destroyed, [this, token] { removeObserver(token); });
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    m_observers.erase(token);
}

void NotificationCenter::post(const QString &name, const void *object, const QVariantMap &userInfo)
{
    // Take the handlers first: an observer may change the list while we deliver.
    std::vector<std::pair<Token, std::shared_ptr<Handler>>> targets;
    for (const auto &[token, observer] : m_observers) {
        if (observer.name == name && (!observer.object || observer.object == object))
            targets.emplace_back(token, observer.handler);
    }
    const Notification notification { name, object, userInfo };
    for (const auto &[token, handler] : targets) {
        // The shared_ptr keeps the handler alive even after its observer is removed mid-delivery;
        // the count check skips such observers.
        if (m_observers.count(token))
            (*handler)(notification);
    }
}
