#include "X11Pasteboard.h"

#include "foundation/ExpansionTrace.h"
#include "foundation/Logging.h"
#include "platform/x11/XcbSupport.h"

#include <QGuiApplication>
#include <cstdlib>

namespace {

// Without XFixes, Qt hears of another program's copy only when it loses the clipboard itself.
bool serverTellsOfOwnerChanges(xcb_connection_t *connection)
{
    static constexpr char Name[] = "XFIXES";
    const XcbSupport::Owned<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof(Name) - 1, Name), nullptr));
    return reply && reply->present;
}

} // namespace

X11Pasteboard::X11Pasteboard()
{
    // Off X, Qt's clipboard lives in this process and tells of every change itself.
    if (xcb_connection_t *connection = XcbSupport::qtConnection())
        m_announcesChanges = serverTellsOfOwnerChanges(connection);
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &X11Pasteboard::onClipboardChanged);
    // Queued, as the fetches are, so each request is told before the fetch it brings. A request reaches
    // only the owner, so Qt still holding what we wrote tells it was for our contents, without asking the
    // X server.
    connect(
        &m_requests, &ClipboardRequestWatch::requested, this,
        [this](quint32 requester) {
            if (m_ours)
                emit contentsRequested(requester);
        },
        Qt::QueuedConnection);
    connect(
        &m_requests, &ClipboardRequestWatch::answerRead, this,
        [this](quint32 requester) {
            if (m_ours)
                emit contentsRead(requester);
        },
        Qt::QueuedConnection);
}

// The read's list of types with the data of the wanted ones (all when absent).
Pasteboard::Read X11Pasteboard::only(const Read &read, const std::optional<QStringList> &wanted)
{
    Read result { read.error, read.types, {} };
    for (const QString &type : read.contents.types()) {
        if (!wanted || wanted->contains(type))
            result.contents.insert(type, read.contents.data(type));
    }
    return result;
}

void X11Pasteboard::write(const PasteboardContents &contents)
{
    // Requests of reads still under way would now reach us instead of the
    // program they were meant for.
    m_reader.cancelAll(ChangedWhileReadingError);
    m_pendingWrite.reset();
    m_warm.reset();
    ++m_changeCount;
    if (takeClipboard(contents))
        return;

    // The X server refuses an owner whose time stamp is older than the last
    // change of owner, and Qt stamps with the time of the last event it has
    // handled: it has not yet handled the news of a change made just now. It
    // will shortly, and then the write is made again (onClipboardChanged).
    qCDebug(lcPlatform) << "clipboard write waits for Qt to catch up with the last change";
    m_pendingWrite = contents;
}

void X11Pasteboard::clear()
{
    // Owning empty contents, rather than giving the clipboard up, keeps the
    // change count exact: giving it up makes Qt report the change twice.
    write(PasteboardContents());
}

bool X11Pasteboard::ownsContents() const
{
    return m_pendingWrite
        || (m_ours && QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard) == m_ours);
}

void X11Pasteboard::fetch(const std::optional<QStringList> &wanted, QObject *context, ReadCallback done)
{
    if (m_pendingWrite) {
        answer(*m_pendingWrite, wanted, context, std::move(done));
    } else if (ownsContents()) {
        // Read from our own record, so our own read is not taken for a fetch.
        answer(m_ours->contents(), wanted, context, std::move(done));
    } else if (!XcbSupport::qtConnection()) {
        // Not on X: Qt's clipboard lives in this process and never waits.
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        PasteboardContents contents;
        for (const QString &type : mime ? mime->formats() : QStringList())
            contents.insert(type, mime->data(type));
        answer(contents, wanted, context, std::move(done));
    } else if (isWarm()) {
        deliverLater(context, std::move(done))(only(*m_warm, wanted));
    } else if (m_warming) {
        m_waitingForWarmUp.push_back({ wanted, deliverLater(context, std::move(done)) });
    } else {
        m_reader.read(wanted, deliverLater(context, std::move(done)));
    }
}

bool X11Pasteboard::isWarm() const
{
    return m_warm && m_warmCount == m_changeCount;
}

void X11Pasteboard::warmUp()
{
    if (m_warming || isWarm() || ownsContents() || !XcbSupport::qtConnection())
        return;
    m_warming = true;
    m_warm.reset();
    const qint64 changeCount = m_changeCount;
    m_reader.read(std::nullopt, [this, changeCount](const Read &read) { warmedUp(changeCount, read); });
}

// Our own contents would need a question to the X server to tell whether they are still on the clipboard.
std::optional<PasteboardContents> X11Pasteboard::contentsAtHand()
{
    if (m_pendingWrite)
        return m_pendingWrite;
    if (isWarm())
        return m_warm->contents;
    return std::nullopt;
}

void X11Pasteboard::warmedUp(qint64 changeCount, const Read &read)
{
    m_warming = false;
    if (read.ok() && !read.types.contains(PasteboardContents::PasswordHintType)) {
        m_warm = read;
        m_warmCount = changeCount;
    }
    for (const WaitingRead &waiting : std::exchange(m_waitingForWarmUp, {}))
        waiting.done(read.ok() ? only(read, waiting.wanted) : read);
}

bool X11Pasteboard::takeClipboard(const PasteboardContents &contents)
{
    auto *mime = new FetchWatchingMimeData(contents);
    QPointer<FetchWatchingMimeData> source(mime);
    connect(
        mime, &FetchWatchingMimeData::fetched, this,
        [this, source](const QString &type) { onFetched(source, type); }, Qt::QueuedConnection);

    // Qt reports our own change at once; write() has counted it already.
    m_writing = true;
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    m_writing = false;
    m_ours = mime;
    const bool owned = ownsContents();
    if (owned)
        ExpansionTrace::stage(ExpansionTrace::ClipboardOwned);
    return owned;
}

void X11Pasteboard::onClipboardChanged(QClipboard::Mode mode)
{
    if (mode != QClipboard::Clipboard || m_writing)
        return;
    if (m_pendingWrite) {
        // The news of the change that our write came after. It is not counted:
        // our write, counted already, replaces it.
        const PasteboardContents contents = *std::exchange(m_pendingWrite, std::nullopt);
        if (!takeClipboard(contents))
            qCWarning(lcPlatform) << "the X server refused to give us the clipboard";
        return;
    }
    m_warm.reset();
    ++m_changeCount;
    emit changed();
}

// Qt answered the fetch from the contents it holds, so they are ours as long as it still holds them; the
// fetch is not delayed by asking the X server who owns the clipboard.
void X11Pasteboard::onFetched(const QPointer<FetchWatchingMimeData> &source, const QString &type)
{
    if (!source || source != m_ours)
        return;
    // Qt has answered the request, but the answer may still sit in its buffer. Once the server has it,
    // it reaches the application ahead of any key we send after hearing of the fetch.
    if (xcb_connection_t *connection = XcbSupport::qtConnection())
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    ExpansionTrace::stage(ExpansionTrace::FetchAnswered);
    emit contentsFetched(type);
}

template<> std::unique_ptr<Pasteboard> Platform::createDefault<Pasteboard>()
{
    return std::make_unique<X11Pasteboard>();
}
