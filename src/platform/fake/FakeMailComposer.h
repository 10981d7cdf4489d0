#pragma once

#include "platform/MailComposer.h"

#include <QList>
#include <QPointer>

// Opens no mail program: records every message, and a test answers the
// pending ones with the result it wants.
class FakeMailComposer : public MailComposer
{
public:
    static FakeMailComposer *install();

    void compose(const MailMessage &message, QObject *context, Done done) override;

    // Every message, the oldest first, answered or not.
    const QList<MailMessage> &composed() const { return m_composed; }
    int pendingCount() const { return int(m_pending.size()); }
    // Answers the oldest pending message; false when none is pending.
    bool answer(Result result);

private:
    struct Pending
    {
        QPointer<QObject> context;
        Done done;
    };

    QList<MailMessage> m_composed;
    QList<Pending> m_pending;
};
