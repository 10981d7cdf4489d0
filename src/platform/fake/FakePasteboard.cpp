/*
 * Keeps one set of clipboard contents plus an owned flag. The program's writes and clears make the
 * contents ours, and a test's foreign contents make them another program's. The simulate calls act
 * only while the contents are ours.
 */
#include "FakePasteboard.h"

FakePasteboard *FakePasteboard::install()
{
    auto pasteboard = std::make_unique<FakePasteboard>();
    FakePasteboard *raw = pasteboard.get();
    Platform::install<Pasteboard>(std::move(pasteboard));
    return raw;
}

void FakePasteboard::write(const PasteboardContents &contents)
{
    m_writes << contents;
    m_contents = contents;
    m_owned = true;
    // Our own writes raise the change count but emit no changed().
    ++m_changeCount;
}

void FakePasteboard::clear()
{
    ++m_clearCount;
    m_contents = {};
    m_owned = true;
    ++m_changeCount;
}

void FakePasteboard::setForeignContents(const PasteboardContents &contents)
{
    m_contents = contents;
    m_owned = false;
    ++m_changeCount;
    if (m_announces)
        emit changed();
}

bool FakePasteboard::simulateFetch(const QString &type, quint32 requester)
{
    if (!m_owned || !m_contents.contains(type))
        return false;
    // Emitted in this order: the request, then the fetched type.
    emit contentsRequested(requester);
    emit contentsFetched(type);
    return true;
}

bool FakePasteboard::simulateTypesRequest(quint32 requester)
{
    if (!m_owned)
        return false;
    emit contentsRequested(requester);
    return true;
}

bool FakePasteboard::simulateAnswerRead(quint32 requester)
{
    if (!m_owned)
        return false;
    emit contentsRead(requester);
    return true;
}

std::optional<PasteboardContents> FakePasteboard::contentsAtHand()
{
    // The contents are handed out while at hand, whoever owns them.
    return m_atHand ? std::optional(m_contents) : std::nullopt;
}

void FakePasteboard::fetch(const std::optional<QStringList> &wanted, QObject *context, ReadCallback done)
{
    // A hanging owner only affects another program's contents; our own go straight to answer().
    if (!m_owned && m_foreignOwnerHangs) {
        deliverLater(context, std::move(done))({ OwnerDidNotAnswerError, {}, {} });
        return;
    }
    answer(m_contents, wanted, context, std::move(done));
}
