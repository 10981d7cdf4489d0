/*
 * Answers questions about other programs' elements with synchronous libatspi calls. Each call is
 * timed through a Question, and an application that overran the timeout is skipped while
 * UnresponsiveApplications rests it. connectBus() initializes libatspi once and sets its timeouts;
 * attribute queries run through ask(), roleOf(), hasState() and textAttribute(). Selection and
 * focus notices come in through libatspi listeners. Focus tracking also opens a private D-Bus
 * connection that queryCaret() hands to AtspiCaretQuery. Watching selections switches the
 * desktop's export flag on through AccessibilityBusStatus, and stopping restores it.
 */
#include <atspi/atspi.h>

#include "AtspiAccessibility.h"

#include "AtspiCaretQuery.h"
#include "AtspiElement.h"
#include "foundation/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>

namespace {
// Long enough for a busy application, short enough that the user does not notice a hung one.
constexpr int CallTimeoutMs = 150;
constexpr int RestMs = 5000;
const char SelectionEvent[] = "object:text-selection-changed";
// In a focus notice, detail1 is nonzero when focus was gained and zero when it was lost.
const char FocusEvent[] = "object:state-changed:focused";
// Name of the private caret connection; the destructor uses it again to close that connection.
const QString CaretBusName = QStringLiteral("tallowfen-accessibility");

// Frees what libatspi hands over when the scope ends.
struct ErrorHolder
{
    GError *error = nullptr;
    ~ErrorHolder() { g_clear_error(&error); }
    // Overloaded so that `&error` at a libatspi call site yields the GError** the call fills, not
    // the holder's address.
    GError **operator&() { return &error; }
    explicit operator bool() const { return error != nullptr; }
};

template<class T> struct Unref
{
    void operator()(T *object) const { g_object_unref(object); }
};
// Releases one GObject reference when the pointer goes; used for the interfaces and state sets
// that libatspi returns owned by the caller.
template<class T> using GOwned = std::unique_ptr<T, Unref<T>>;

// Converts a UTF-8 string that libatspi handed over and frees it with g_free.
QString takeString(gchar *text)
{
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}
} // namespace

AtspiAccessibility::AtspiAccessibility()
    : m_unresponsive(CallTimeoutMs, RestMs)
{ }

AtspiAccessibility::~AtspiAccessibility()
{
    // Stopping selection watching first also restores the bus switch; after that the focus
    // listener is released, the focused element is dropped and the private connection is closed by
    // its name.
    setSelectionWatching(false);
    if (m_focusListener) {
        atspi_event_listener_deregister(m_focusListener, FocusEvent, nullptr);
        g_object_unref(m_focusListener);
    }
    m_focused.reset();
    if (m_caretBus)
        QDBusConnection::disconnectFromBus(CaretBusName);
}

bool AtspiAccessibility::connectBus()
{
    if (!m_connected) {
        const int result = atspi_init();
        // atspi_init returns 0 on first success and 1 when already initialized, and both mean the
        // bus is usable. After a failure m_connected stays false, so the next call tries again.
        m_connected = result == 0 || result == 1;
        // Method calls and property reads share the same short limit.
        if (m_connected)
            atspi_set_timeout(CallTimeoutMs, CallTimeoutMs);
        else
            qCWarning(lcPlatform)
                << "No accessibility bus; selections and carets of other programs are unknown";
    }
    return m_connected;
}

std::optional<AtspiAccessibility::Question> AtspiAccessibility::ask(const AccessibleElementRef &element)
{
    auto *atspi = dynamic_cast<AtspiElement *>(element.get());
    // Elements of another backend fail the cast. An application that is resting after a timeout is
    // not asked at all.
    if (!atspi || !m_connected || m_unresponsive.isResting(atspi->busName()))
        return std::nullopt;
    Question question { atspi->accessible(), atspi->busName(), {} };
    question.call.start();
    return question;
}

std::optional<QStringList> AtspiAccessibility::attributeNames(const AccessibleElementRef &element)
{
    std::optional<Question> question = ask(element);
    // An empty role means the element did not answer in time or failed, so no names are offered.
    const QString role = question ? roleOf(*question) : QString();
    if (role.isEmpty())
        return std::nullopt;
    QStringList names { RoleAttribute, ParentAttribute, FocusedAttribute };
    // Only elements with the Text interface get value and selection attributes, and a secure text
    // field never gets them.
    GOwned<AtspiText> text(atspi_accessible_get_text_iface(question->accessible));
    if (!answered(*question))
        return std::nullopt;
    if (text && role != SecureTextFieldRole)
        names << ValueAttribute << SelectedTextRangesAttribute << SelectedTextRangeAttribute
              << SelectedTextAttribute;
    return names;
}

QVariant AtspiAccessibility::attributeValue(const AccessibleElementRef &element, const QString &attribute)
{
    std::optional<Question> question = ask(element);
    if (!question)
        return {};
    if (attribute == RoleAttribute) {
        const QString role = roleOf(*question);
        return role.isEmpty() ? QVariant() : QVariant(role);
    }
    if (attribute == ParentAttribute) {
        AccessibleElementRef parent
            = AtspiElement::adopt(atspi_accessible_get_parent(question->accessible, nullptr));
        // A parent is reported only when the application answered in time and returned one.
        return answered(*question) && parent ? QVariant::fromValue(parent) : QVariant();
    }
    if (attribute == FocusedAttribute) {
        const std::optional<bool> focused = hasState(*question, ATSPI_STATE_FOCUSED);
        return focused ? QVariant(*focused) : QVariant();
    }
    const QString role = roleOf(*question);
    // Any other attribute needs a known role that is not a password field; textAttribute() then
    // decides whether it is supported.
    return role.isEmpty() || role == SecureTextFieldRole ? QVariant() : textAttribute(*question, attribute);
}

QVariant AtspiAccessibility::textAttribute(Question &question, const QString &attribute)
{
    GOwned<AtspiText> text(atspi_accessible_get_text_iface(question.accessible));
    if (!answered(question) || !text)
        return {};
    ErrorHolder error;
    if (attribute == ValueAttribute) {
        // The value is the whole text, from offset 0 up to the character count.
        const int count = atspi_text_get_character_count(text.get(), &error);
        if (!answered(question) || error)
            return {};
        const QString value = takeString(atspi_text_get_text(text.get(), 0, count, &error));
        return !answered(question) || error ? QVariant() : QVariant(value);
    }
    // The three selection attributes all start from the same list of non-empty selections.
    const std::optional<QList<AccessibleTextRange>> ranges = selectedRanges(question, text.get());
    if (!ranges)
        return {};
    if (attribute == SelectedTextRangesAttribute)
        return QVariant::fromValue(*ranges);
    if (attribute == SelectedTextRangeAttribute) {
        if (!ranges->isEmpty())
            return QVariant::fromValue(ranges->first());
        // With no selection the caret becomes a range of length zero: a caret at 7 gives location
        // 7, length 0.
        const int caret = atspi_text_get_caret_offset(text.get(), &error);
        return !answered(question) || error ? QVariant()
                                            : QVariant::fromValue(AccessibleTextRange { caret, 0 });
    }
    if (attribute == SelectedTextAttribute) {
        QString selected;
        // The pieces are joined with nothing between them, in libatspi's order: ranges {2,3} and
        // {10,1} ask for offsets 2 to 5 and 10 to 11.
        for (const AccessibleTextRange &range : *ranges) {
            selected += takeString(
                atspi_text_get_text(text.get(), range.location, range.location + range.length, &error));
            if (!answered(question) || error)
                return {};
        }
        return selected;
    }
    return {};
}

std::optional<QList<AccessibleTextRange>> AtspiAccessibility::selectedRanges(
    Question &question, AtspiText *text)
{
    ErrorHolder error;
    const int count = atspi_text_get_n_selections(text, &error);
    if (!answered(question) || error)
        return std::nullopt;
    QList<AccessibleTextRange> ranges;
    for (int i = 0; i < count; ++i) {
        AtspiRange *range = atspi_text_get_selection(text, i, &error);
        const bool ok = answered(question) && !error;
        // Empty or inverted selections are left out; start 4 and end 9 become location 4, length
        // 5.
        if (ok && range && range->end_offset > range->start_offset)
            ranges << AccessibleTextRange { range->start_offset, range->end_offset - range->start_offset };
        // Freed before the early return, so a failed call does not leak the range; g_free accepts
        // null.
        g_free(range);
        if (!ok)
            return std::nullopt;
    }
    return ranges;
}

bool AtspiAccessibility::isAttributeSettable(const AccessibleElementRef &element, const QString &attribute)
{
    std::optional<Question> question = ask(element);
    if (!question || attribute != ValueAttribute)
        return false;
    const QString role = roleOf(*question);
    // Only Value is ever settable, and only for an editable element with a known role that is not
    // a password field. A state query that got no answer counts as not editable.
    return !role.isEmpty() && role != SecureTextFieldRole
        && hasState(*question, ATSPI_STATE_EDITABLE).value_or(false);
}

QString AtspiAccessibility::roleOf(Question &question)
{
    ErrorHolder error;
    const AtspiRole role = atspi_accessible_get_role(question.accessible, &error);
    if (!answered(question) || error)
        return {};
    switch (role) {
    case ATSPI_ROLE_ENTRY:
        return TextFieldRole;
    case ATSPI_ROLE_TEXT:
        // Qt marks only its multi-line texts.
        return hasState(question, ATSPI_STATE_MULTI_LINE).value_or(false) ? TextAreaRole : TextFieldRole;
    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_STATIC:
        return StaticTextRole;
    case ATSPI_ROLE_DOCUMENT_WEB:
    case ATSPI_ROLE_DOCUMENT_FRAME:
        return WebAreaRole;
    case ATSPI_ROLE_PASSWORD_TEXT:
        return SecureTextFieldRole;
    default:
        // Other roles are passed on as a prefixed libatspi role name, which is never empty, so
        // callers still see the element as answered.
        return QStringLiteral("AT-SPI ") + takeString(atspi_role_get_name(role));
    }
}

std::optional<bool> AtspiAccessibility::hasState(Question &question, int state)
{
    // The whole state set is fetched and then tested locally; a missing set counts as not having
    // the state.
    GOwned<AtspiStateSet> states(atspi_accessible_get_state_set(question.accessible));
    if (!answered(question))
        return std::nullopt;
    return states && atspi_state_set_contains(states.get(), AtspiStateType(state));
}

AtspiAccessible *AtspiAccessibility::applicationOf(qint64 pid)
{
    // The children of desktop 0 are the applications. Each child's reference is released unless it
    // is the match, which is returned still holding its reference.
    GOwned<AtspiAccessible> desktop(atspi_get_desktop(0));
    const int count = desktop ? atspi_accessible_get_child_count(desktop.get(), nullptr) : 0;
    for (int i = 0; i < count; ++i) {
        AtspiAccessible *application = atspi_accessible_get_child_at_index(desktop.get(), i, nullptr);
        if (application && atspi_accessible_get_process_id(application, nullptr) == pid)
            return application;
        if (application)
            g_object_unref(application);
    }
    return nullptr;
}

AccessibleElementRef AtspiAccessibility::elementAt(qint64 pid, const QPoint &position)
{
    // Unknown pids are refused before the bus is touched; connectBus() connects on first use.
    if (pid <= 0 || !connectBus())
        return nullptr;
    // ask() also refuses an application that is resting after an earlier timeout.
    std::optional<Question> application = ask(AtspiElement::adopt(applicationOf(pid)));
    if (!application)
        return nullptr;
    const int windows = atspi_accessible_get_child_count(application->accessible, nullptr);
    // Windows are tried in order and the first one that holds the point wins; the loop stops once
    // the application no longer answers in time.
    for (int i = 0; i < windows && answered(*application); ++i) {
        std::optional<Question> window = ask(
            AtspiElement::adopt(atspi_accessible_get_child_at_index(application->accessible, i, nullptr)));
        if (AccessibleElementRef found = window ? deepestAt(*window, position) : nullptr)
            return found;
    }
    return nullptr;
}

// Descends while an element holds the point; the last one that did is the deepest.
AccessibleElementRef AtspiAccessibility::deepestAt(Question &window, const QPoint &position)
{
    AccessibleElementRef found;
    AccessibleElementRef current = AtspiElement::share(window.accessible);
    while (current) {
        AtspiAccessible *accessible = static_cast<AtspiElement *>(current.get())->accessible();
        // Each step gets a fresh Question on the window's bus, so its timer covers only that
        // element's calls.
        Question question { accessible, window.busName, {} };
        question.call.start();
        GOwned<AtspiComponent> component(atspi_accessible_get_component_iface(accessible));
        // An element holds the point only if it is showing and its component contains the screen
        // position.
        const bool holds = component && hasState(question, ATSPI_STATE_SHOWING).value_or(false)
            && atspi_component_contains(
                component.get(), position.x(), position.y(), ATSPI_COORD_TYPE_SCREEN, nullptr);
        // Failing to hold the point ends the descent, and the last element that held it is
        // returned.
        if (!answered(question) || !holds)
            break;
        found = current;
        // The child at the point becomes the next candidate; a null child ends the loop with
        // `found`.
        current = AtspiElement::adopt(atspi_component_get_accessible_at_point(
            component.get(), position.x(), position.y(), ATSPI_COORD_TYPE_SCREEN, nullptr));
        // A timeout on this call yields no element at all, not the last one found.
        if (!answered(question))
            return nullptr;
    }
    return found;
}

void AtspiAccessibility::setSelectionWatching(bool on)
{
    // Nothing happens when the requested state is already in place, so repeated calls register no
    // second listener.
    if (on == (m_selectionListener != nullptr))
        return;
    if (!on) {
        atspi_event_listener_deregister(m_selectionListener, SelectionEvent, nullptr);
        g_object_unref(m_selectionListener);
        m_selectionListener = nullptr;
        // The export switch is restored only when watching stops.
        m_busStatus.restore();
        return;
    }
    // Focus tracking starts first. If the bus is missing, both steps are skipped and the listener
    // stays null, so the next call tries again.
    startFocusTracking();
    if (!connectBus())
        return;
    m_busStatus.switchOn();
    m_selectionListener = atspi_event_listener_new(&AtspiAccessibility::onSelectionChanged, this, nullptr);
    atspi_event_listener_register(m_selectionListener, SelectionEvent, nullptr);
}

void AtspiAccessibility::onSelectionChanged(AtspiEvent *event, void *self)
{
    auto *accessibility = static_cast<AtspiAccessibility *>(self);
    // The source is taken before the event is freed.
    const AccessibleElementRef element = AtspiElement::share(event->source);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
    if (element)
        emit accessibility->selectedTextChanged(
            element, accessibility->pidOf(*static_cast<AtspiElement *>(element.get())));
}

void AtspiAccessibility::startFocusTracking()
{
    if (m_focusListener || !connectBus())
        return;
    m_focusListener = atspi_event_listener_new(&AtspiAccessibility::onFocusChanged, this, nullptr);
    atspi_event_listener_register(m_focusListener, FocusEvent, nullptr);
    connectCaretBus();
}

void AtspiAccessibility::onFocusChanged(AtspiEvent *event, void *self)
{
    auto *accessibility = static_cast<AtspiAccessibility *>(self);
    const bool gained = event->detail1 != 0;
    AtspiAccessible *source = event->source;
    if (gained) {
        // Gaining focus replaces the previous element without waiting for its loss notice.
        accessibility->m_focused = AtspiElement::share(source);
        accessibility->m_focusedPid = accessibility->m_focused
            ? accessibility->pidOf(*static_cast<AtspiElement *>(accessibility->m_focused.get()))
            : 0;
        // A pid of 0 from a failed lookup is not recorded as having shown focus.
        if (accessibility->m_focusedPid > 0)
            accessibility->m_focusShown.insert(accessibility->m_focusedPid);
    } else if (accessibility->m_focused
        && static_cast<AtspiElement *>(accessibility->m_focused.get())->accessible() == source) {
        // A loss clears the focus only when it concerns the element held now, so a late loss from
        // the previous element does not erase a newer focus.
        accessibility->m_focused.reset();
        accessibility->m_focusedPid = 0;
    }
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

AccessibleElementRef AtspiAccessibility::focusedElement(qint64 pid)
{
    // The focused element is given only to the application it belongs to; pids of 0 or below get
    // none.
    return pid > 0 && pid == m_focusedPid ? m_focused : nullptr;
}

qint64 AtspiAccessibility::pidOf(const AtspiElement &element)
{
    // Pids are cached by bus name. A failed lookup returns 0 and is not cached, so the next call
    // tries again.
    const QString busName = element.busName();
    auto found = m_pids.constFind(busName);
    if (found != m_pids.constEnd())
        return *found;
    ErrorHolder error;
    const qint64 pid = atspi_accessible_get_process_id(element.accessible(), &error);
    if (error)
        return 0;
    m_pids.insert(busName, pid);
    return pid;
}

// The caret query has a connection of its own to the accessibility bus, so its calls can wait for
// their answers in the event loop instead of in libatspi's blocking calls.
void AtspiAccessibility::connectCaretBus()
{
    // An address in the environment is used directly; otherwise the session bus is asked for it
    // without blocking.
    const QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (!address.isEmpty()) {
        m_caretBus = QDBusConnection::connectToBus(address, CaretBusName);
        return;
    }
    const QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
        QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(ask), this);
    // If the reply is an error, m_caretBus stays empty and queryCaret() answers nothing.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QString> reply = *watcher;
        if (reply.isValid())
            m_caretBus = QDBusConnection::connectToBus(reply.value(), CaretBusName);
    });
}

void AtspiAccessibility::queryCaret(qint64 pid, int timeoutMs, CaretReply reply)
{
    const AccessibleElementRef focused = focusedElement(pid);
    auto *atspi = static_cast<AtspiElement *>(focused.get());
    // Without the private connection the caret cannot be asked, so the reply gets nothing and a
    // false flag.
    if (!m_caretBus || !m_caretBus->isConnected()) {
        AtspiCaretQuery::answerNothing(std::move(reply), false);
        return;
    }
    if (!atspi) {
        // With no focused element, the flag tells whether this application has shown focus before,
        // so the answer can tell focus that is moving between elements apart from an application
        // that never showed any.
        AtspiCaretQuery::answerNothing(std::move(reply), m_focusShown.contains(pid));
        return;
    }
    AtspiCaretQuery::start(*m_caretBus, atspi->busName(), atspi->path(), pid, timeoutMs, std::move(reply));
}

// Makes AtspiAccessibility the Accessibility that the platform registry creates by default.
template<> std::unique_ptr<Accessibility> Platform::createDefault<Accessibility>()
{
    return std::make_unique<AtspiAccessibility>();
}
