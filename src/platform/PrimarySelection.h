#pragma once

#include "platform/Pasteboard.h"
#include "platform/Platform.h"

#include <QObject>
#include <QString>
#include <functional>

// The text a program shows selected and offers to others (X's PRIMARY
// selection), for programs that tell nothing through accessibility.
class PrimarySelection : public QObject
{
    Q_OBJECT

public:
    // The selected text and the client (see ActiveApplication::client) that holds it; empty when
    // none is selected or its holder does not answer in time.
    using ReadCallback = std::function<void(const QString &text, quint32 ownerClient)>;

    // Reads without waiting; `done` runs once on the main thread, never before read() returns and
    // not at all once `context` is destroyed.
    virtual void read(QObject *context, ReadCallback done) = 0;
    // Reads the offered types and the data of those of `types` that are offered, as the clipboard's
    // read does: without waiting, an owner that does not answer in time giving
    // Pasteboard::OwnerDidNotAnswerError; `done` as for read().
    virtual void readContents(const QStringList &types, QObject *context, Pasteboard::ReadCallback done) = 0;
};

template<> std::unique_ptr<PrimarySelection> Platform::createDefault<PrimarySelection>();
