/*
 * Turns clipboard reads into calls of the subclass's fetch(), where an absent list means every
 * type, and lets subclasses answer from contents already at hand through the same queued delivery.
 */
#include "Pasteboard.h"

#include <QCoreApplication>
#include <QPointer>

void Pasteboard::read(const QStringList &types, QObject *context, ReadCallback done)
{
    fetch(types, context, std::move(done));
}

void Pasteboard::readAll(QObject *context, ReadCallback done)
{
    fetch(std::nullopt, context, std::move(done));
}

void Pasteboard::answer(const PasteboardContents &contents, const std::optional<QStringList> &wanted,
    QObject *context, ReadCallback done)
{
    Read result;
    result.types = contents.types();
    // Every offered type is listed, but data is copied only for wanted ones: an empty wanted list
    // gives the types alone, while nullopt copies every type's data.
    for (const QString &type : result.types) {
        if (!wanted || wanted->contains(type))
            result.contents.insert(type, contents.data(type));
    }
    deliverLater(context, std::move(done))(result);
}

Pasteboard::ReadCallback Pasteboard::deliverLater(QObject *context, ReadCallback done)
{
    // Queued, so a caller never sees its callback run inside its own call.
    QPointer<QObject> receiver = context ? context : QCoreApplication::instance();
    return [receiver, done = std::move(done)](const Read &result) {
        // A destroyed receiver drops the result silently, and with no context the application
        // object receives it.
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [result, done] { done(result); }, Qt::QueuedConnection);
    };
}
