#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>

struct Notification
{
    QString name;
    const void *object = nullptr;
    QVariantMap userInfo;
};

// Named notifications between parts of the program that must not include
// each other. Delivery is synchronous, on the posting thread, in the order
// the observers were added. An observer may remove itself or others while a
// notification is being delivered.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;
    using Token = quint64;

    static NotificationCenter &defaultCenter();

    // Observes notifications of this name; with an object, only those posted with that object.
    Token addObserver(const QString &name, Handler handler, const void *object = nullptr);
    // As above; the observer is removed when the context object is destroyed.
    Token addObserver(const QString &name, QObject *context, Handler handler, const void *object = nullptr);
    void removeObserver(Token token);

    void post(const QString &name, const void *object = nullptr, const QVariantMap &userInfo = {});

    void resetForTesting() { m_observers.clear(); }

private:
    struct Observer
    {
        QString name;
        const void *object;
        std::shared_ptr<Handler> handler;
    };
    std::map<Token, Observer> m_observers;
    Token m_nextToken = 1;
};
