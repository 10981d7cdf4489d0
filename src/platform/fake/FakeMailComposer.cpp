/*
 * Queues every composed message with its callback; answer() settles them oldest first.
 */
#include "FakeMailComposer.h"

FakeMailComposer *FakeMailComposer::install()
{
    auto composer = std::make_unique<FakeMailComposer>();
    FakeMailComposer *raw = composer.get();
    Platform::install<MailComposer>(std::move(composer));
    return raw;
}

void FakeMailComposer::compose(const MailMessage &message, QObject *context, Done done)
{
    m_composed << message;
    m_pending << Pending { context, std::move(done) };
}

bool FakeMailComposer::answer(Result result)
{
    if (m_pending.isEmpty())
        return false;
    const Pending pending = m_pending.takeFirst();
    // A gone context or an empty callback still removes the entry and counts as answered.
    if (pending.context && pending.done)
        pending.done(result);
    return true;
}
