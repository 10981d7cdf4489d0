#include "X11Pasteboard.h"

#include "platform/x11/XcbSupport.h"

#include <QGuiApplication>

X11Pasteboard::X11Pasteboard()
{
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &X11Pasteboard::onClipboardChanged);
}

void X11Pasteboard::write(const PasteboardContents &contents)
{
    auto *mime = new FetchWatchingMimeData(contents);
    QPointer<FetchWatchingMimeData> source(mime);
    connect(
        mime, &FetchWatchingMimeData::fetched, this,
        [this, source](const QString &type) { onFetched(source, type); }, Qt::QueuedConnection);

    // Qt reports our own change at once; it is counted here, exactly once.
    m_writing = true;
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    m_writing = false;
    m_ours = mime;
    ++m_changeCount;
}

void X11Pasteboard::clear()
{
    // Owning empty contents, rather than giving the clipboard up, keeps the
    // change count exact: giving it up makes Qt report the change twice.
    write(PasteboardContents());
}

bool X11Pasteboard::ownsContents() const
{
    return m_ours && QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard) == m_ours;
}

void X11Pasteboard::fetch(const std::optional<QStringList> &wanted, QObject *context, ReadCallback done)
{
    if (ownsContents()) {
        // Read from our own record, so our own read is not taken for a fetch.
        answer(m_ours->contents(), wanted, context, std::move(done));
    } else if (!XcbSupport::qtConnection()) {
        // Not on X: Qt's clipboard lives in this process and never waits.
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        PasteboardContents contents;
        for (const QString &type : mime ? mime->formats() : QStringList())
            contents.insert(type, mime->data(type));
        answer(contents, wanted, context, std::move(done));
    } else {
        m_reader.read(wanted, deliverLater(context, std::move(done)));
    }
}

void X11Pasteboard::onClipboardChanged(QClipboard::Mode mode)
{
    if (mode == QClipboard::Clipboard && !m_writing)
        ++m_changeCount;
}

void X11Pasteboard::onFetched(const QPointer<FetchWatchingMimeData> &source, const QString &type)
{
    if (source && source == m_ours && ownsContents())
        emit contentsFetched(type);
}

template<> std::unique_ptr<Pasteboard> Platform::createDefault<Pasteboard>()
{
    return std::make_unique<X11Pasteboard>();
}
