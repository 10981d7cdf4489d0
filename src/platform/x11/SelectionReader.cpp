#include "SelectionReader.h"

#include "foundation/Logging.h"

#include <QSocketNotifier>
#include <cstring>
#include <xcb/xfixes.h>

using XcbSupport::Owned;

SelectionReader::SelectionReader(const QByteArray &selection, QObject *parent)
    : QObject(parent)
    , m_selection(selection)
{
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(StepTimeoutMs);
    m_readTimer.setSingleShot(true);
    m_readTimer.setInterval(ReadTimeoutMs);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] { finishJob(Pasteboard::OwnerDidNotAnswerError); });
    connect(&m_readTimer, &QTimer::timeout, this, [this] { finishJob(Pasteboard::OwnerDidNotAnswerError); });
}

SelectionReader::~SelectionReader() = default;

void SelectionReader::read(const std::optional<QStringList> &wanted, Pasteboard::ReadCallback done)
{
    Job job;
    job.wanted = wanted;
    job.done = std::move(done);
    m_jobs.push_back(std::move(job));
    if (m_jobs.size() == 1)
        startNextJob();
}

void SelectionReader::cancelAll(const QString &error)
{
    m_stepTimer.stop();
    m_readTimer.stop();
    for (Job &job : std::exchange(m_jobs, {})) {
        releaseWindow(job);
        job.done({ error, {}, {} });
    }
}

bool SelectionReader::connectToDisplay()
{
    if (m_connectTried)
        return bool(m_connection);
    m_connectTried = true;

    // $DISPLAY names the same display as Qt's own connection.
    m_connection.reset(xcb_connect(nullptr, &m_screen));
    if (xcb_connection_has_error(m_connection.get())) {
        m_connection.reset();
        return false;
    }
    xcb_connection_t *c = m_connection.get();
    m_selectionAtom = XcbSupport::internAtom(c, m_selection.constData());
    m_targetsAtom = XcbSupport::internAtom(c, "TARGETS");
    m_incrAtom = XcbSupport::internAtom(c, "INCR");
    m_propertyAtom = XcbSupport::internAtom(c, PropertyName.constData());
    watchOwnerChanges();

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SelectionReader::processEvents);
    return true;
}

void SelectionReader::watchOwnerChanges()
{
    xcb_connection_t *c = m_connection.get();
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // The extension answers nothing else before it has been told the version we speak.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr));
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, XcbSupport::rootWindow(c, m_screen), 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_xfixes_select_selection_input(c, window, m_selectionAtom,
        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    m_ownerChangeEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
}

void SelectionReader::startNextJob()
{
    if (m_jobs.empty() || m_jobs.front().window != XCB_WINDOW_NONE)
        return; // nothing to do, or already running
    if (!connectToDisplay()) {
        finishJob(NoDisplayError);
        return;
    }

    // An input-only window that hears about changes of its properties: owners
    // that send large data in pieces wait for us to delete each piece.
    xcb_connection_t *c = m_connection.get();
    Job &job = m_jobs.front();
    job.window = xcb_generate_id(c);
    const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, job.window, XcbSupport::rootWindow(c, m_screen), 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    m_readTimer.start();
    convert(m_targetsAtom);
}

void SelectionReader::convert(xcb_atom_t target)
{
    Job &job = m_jobs.front();
    job.awaitedTarget = target;
    job.lastConvert = xcb_convert_selection(
        m_connection.get(), job.window, m_selectionAtom, target, m_propertyAtom, XCB_CURRENT_TIME)
                          .sequence;
    if (job.firstConvert == 0)
        job.firstConvert = job.lastConvert;
    xcb_flush(m_connection.get());
    m_stepTimer.start();
}

void SelectionReader::takeTargets(const QByteArray &atoms)
{
    QList<xcb_atom_t> list(atoms.size() / sizeof(xcb_atom_t));
    std::memcpy(list.data(), atoms.constData(), list.size() * sizeof(xcb_atom_t));

    Job &job = m_jobs.front();
    for (const SelectionTargets::Type &type : SelectionTargets::mimeTypes(atomNames(list))) {
        job.result.types << type.mimeType;
        if (!job.wanted || job.wanted->contains(type.mimeType))
            job.toFetch << type;
    }
    fetchNextType();
}

void SelectionReader::fetchNextType()
{
    Job &job = m_jobs.front();
    while (!job.toFetch.isEmpty()) {
        const SelectionTargets::Type &type = job.toFetch.first();
        if (!job.dataByTarget.contains(type.target)) {
            convert(atom(type.target));
            return;
        }
        job.result.contents.insert(type.mimeType, job.dataByTarget.value(type.target));
        job.toFetch.removeFirst();
    }
    finishJob();
}

void SelectionReader::takeData(const QByteArray &data)
{
    Job &job = m_jobs.front();
    job.dataByTarget.insert(job.toFetch.first().target, data);
    fetchNextType();
}

void SelectionReader::finishJob(const QString &error)
{
    if (m_jobs.empty())
        return;
    m_stepTimer.stop();
    m_readTimer.stop();
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    releaseWindow(job);
    const QString failure
        = error.isEmpty() && answeredByTwoOwners(job) ? Pasteboard::ChangedWhileReadingError : error;
    if (!failure.isEmpty()) {
        qCDebug(lcPlatform) << "clipboard read failed:" << failure;
        job.result = { failure, {}, {} };
    }
    job.done(job.result);
    startNextJob();
}

// An event tells the sequence number of the last request of ours the X server had handled when it
// was made: our requests up to that one reached the owner before the change, later ones the next owner.
void SelectionReader::noteOwnerChange(uint32_t sequence)
{
    if (m_jobs.empty())
        return;
    Job &job = m_jobs.front();
    if (job.firstConvert != 0 && sequence >= job.firstConvert && !job.ownerChangedAfter)
        job.ownerChangedAfter = sequence;
}

bool SelectionReader::answeredByTwoOwners(const Job &job) const
{
    return job.ownerChangedAfter && job.lastConvert > *job.ownerChangedAfter;
}

void SelectionReader::releaseWindow(Job &job)
{
    if (m_connection && job.window != XCB_WINDOW_NONE) {
        xcb_destroy_window(m_connection.get(), job.window);
        xcb_flush(m_connection.get());
    }
    job.window = XCB_WINDOW_NONE;
}

void SelectionReader::processEvents()
{
    xcb_connection_t *c = m_connection.get();
    while (Owned<xcb_generic_event_t> event { xcb_poll_for_event(c) }) {
        const uint8_t type = event->response_type & ~0x80;
        if (m_ownerChangeEvent != 0 && type == m_ownerChangeEvent) {
            noteOwnerChange(event->full_sequence);
            continue;
        }
        switch (type) {
        case XCB_SELECTION_NOTIFY:
            handleSelectionNotify(reinterpret_cast<xcb_selection_notify_event_t *>(event.get()));
            break;
        case XCB_PROPERTY_NOTIFY:
            handlePropertyNotify(reinterpret_cast<xcb_property_notify_event_t *>(event.get()));
            break;
        default:
            break;
        }
    }
    if (xcb_connection_has_error(c)) {
        qCWarning(lcPlatform) << "the clipboard reader lost its X connection";
        m_notifier->setEnabled(false);
        m_connection.reset();
        cancelAll(ConnectionLostError);
    }
}

void SelectionReader::handleSelectionNotify(const xcb_selection_notify_event_t *event)
{
    if (m_jobs.empty())
        return;
    Job &job = m_jobs.front();
    if (event->requestor != job.window || event->target != job.awaitedTarget || job.incremental)
        return; // an answer to an abandoned read

    if (event->property == XCB_ATOM_NONE) {
        // No owner, or the owner cannot give this target.
        if (event->target == m_targetsAtom) {
            finishJob();
        } else {
            job.toFetch.removeFirst();
            fetchNextType();
        }
        return;
    }

    xcb_atom_t type = XCB_ATOM_NONE;
    const QByteArray data = takeProperty(&type);
    if (type == m_incrAtom) {
        // Deleting the property (done by reading it) asks for the first piece.
        job.incremental = true;
        job.pieces.clear();
        m_stepTimer.start();
    } else if (event->target == m_targetsAtom) {
        takeTargets(data);
    } else {
        takeData(data);
    }
}

void SelectionReader::handlePropertyNotify(const xcb_property_notify_event_t *event)
{
    if (m_jobs.empty())
        return;
    Job &job = m_jobs.front();
    if (!job.incremental || event->window != job.window || event->atom != m_propertyAtom
        || event->state != XCB_PROPERTY_NEW_VALUE)
        return;

    xcb_atom_t type = XCB_ATOM_NONE;
    const QByteArray piece = takeProperty(&type);
    if (!piece.isEmpty()) {
        job.pieces += piece;
        m_stepTimer.start();
        return;
    }
    // An empty piece ends the transfer.
    job.incremental = false;
    const QByteArray data = std::exchange(job.pieces, {});
    if (job.awaitedTarget == m_targetsAtom)
        takeTargets(data);
    else
        takeData(data);
}

QByteArray SelectionReader::takeProperty(xcb_atom_t *type)
{
    xcb_connection_t *c = m_connection.get();
    // The length is counted in 32-bit units; ask for all of it.
    const auto cookie = xcb_get_property(
        c, true, m_jobs.front().window, m_propertyAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4);
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply) {
        *type = XCB_ATOM_NONE;
        return {};
    }
    *type = reply->type;
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
}

QStringList SelectionReader::atomNames(const QList<xcb_atom_t> &atoms)
{
    // Ask for every unknown name first, then collect the answers: one round trip.
    xcb_connection_t *c = m_connection.get();
    QList<std::pair<xcb_atom_t, xcb_get_atom_name_cookie_t>> asked;
    for (xcb_atom_t atom : atoms) {
        if (!m_namesByAtom.contains(atom))
            asked.append({ atom, xcb_get_atom_name(c, atom) });
    }
    for (const auto &[atom, cookie] : asked) {
        Owned<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, cookie, nullptr));
        if (!reply)
            continue;
        const QString name = QString::fromLatin1(
            xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
        m_namesByAtom.insert(atom, name);
        m_atomsByName.insert(name, atom);
    }
    QStringList names;
    for (xcb_atom_t atom : atoms) {
        if (m_namesByAtom.contains(atom))
            names << m_namesByAtom.value(atom);
    }
    return names;
}

xcb_atom_t SelectionReader::atom(const QString &name)
{
    // Every name we convert came in a list of targets, so it is known already.
    if (!m_atomsByName.contains(name))
        m_atomsByName.insert(name, XcbSupport::internAtom(m_connection.get(), name.toLatin1().constData()));
    return m_atomsByName.value(name);
}
