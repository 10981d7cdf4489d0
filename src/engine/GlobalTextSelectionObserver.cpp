/*
 * Watches clicks, key presses and accessibility notices from other programs while the popup is
 * switched on, and decides after each left release whether text was selected. A press records the
 * program under the pointer; a release arms m_settle, and evaluate() then takes either the
 * accessible element that reported a change or, lacking one, the PRIMARY selection of the program
 * pressed. openMenu() asks the clipboard whether it holds plain text, and itemsFor() turns the
 * settings' action numbers into items. m_lastEvent, m_changed and m_decided carry the state of the
 * current press between these calls, and setup() must run before followSwitch() starts anything.
 */
#include "GlobalTextSelectionObserver.h"

#include "engine/AXUIElementHelper.h"
#include "engine/CustomEvent.h"
#include "engine/EngineEnvironment.h"
#include "engine/UIElementUtilities.h"
#include "model/ShortcutTreeNode.h"
#include "platform/Pasteboard.h"
#include "platform/PrimarySelection.h"
#include "platform/Speaker.h"
#include "platform/Workspace.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>

namespace {
// Either plain text type counts, and only this decides whether the Paste item fits.
bool holdsPlainText(const QStringList &types)
{
    return types.contains(PasteboardContents::PlainTextType)
        || types.contains(PasteboardContents::PlainTextUtf8Type);
}
} // namespace

bool GlobalTextSelectionObserver::LastEvent::isLeftRelease() const
{
    // A key press or any later pointer event replaces m_lastEvent, so a decision still waiting
    // gives up.
    return !isKey && pointer.kind == PointerEvent::Release && pointer.button == MouseButton::Left;
}

GlobalTextSelectionObserver::GlobalTextSelectionObserver(
    const EngineEnvironment &environment, CustomEvent &pasteQueue)
    : m_environment(environment)
    , m_pasteQueue(pasteQueue)
{
    // One shot per release; a new press stops it, so only the last release is evaluated.
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &GlobalTextSelectionObserver::evaluate);
}

void GlobalTextSelectionObserver::setup()
{
    // Until this is set, followSwitch() starts nothing, even with the popup switched on.
    m_setUp = true;
    m_mouseHold.setTriggerTime(HoldSeconds);
    followSwitch();
}

void GlobalTextSelectionObserver::followSwitch()
{
    const bool on = m_setUp && m_environment.selectionPopupEnabled();
    // Already watching or already stopped: connecting again would deliver each event twice.
    if (on == bool(m_watching))
        return;
    if (on)
        startWatching();
    else
        stopWatching();
}

void GlobalTextSelectionObserver::startWatching()
{
    // The connections are owned by this object, so resetting it in stopWatching() drops them all
    // at once.
    m_watching = std::make_unique<QObject>();
    InputMonitor &monitor = Platform::get<InputMonitor>();
    connect(&monitor, &InputMonitor::pointerEvent, m_watching.get(),
        [this](const PointerEvent &event) { onPointer(event); });
    connect(&monitor, &InputMonitor::keyDown, m_watching.get(), [this] { onKey(); });
    monitor.enable();
    Accessibility &accessibility = Platform::get<Accessibility>();
    connect(&accessibility, &Accessibility::selectedTextChanged, m_watching.get(),
        [this](const AccessibleElementRef &element, qint64 pid) { onSelectedTextChanged(element, pid); });
    accessibility.setSelectionWatching(true);
    m_mouseHold.startRegistrationForDelegate(this);
}

// Whatever waited for a release or a notice is dropped with the connections.
void GlobalTextSelectionObserver::stopWatching()
{
    m_watching.reset();
    m_settle.stop();
    m_lastEvent = {};
    m_changed.reset();
    Platform::get<Accessibility>().setSelectionWatching(false);
    m_mouseHold.stopRegistrationForDelegate(this);
}

void GlobalTextSelectionObserver::onPointer(const PointerEvent &event)
{
    // Events on this program's windows leave m_lastEvent untouched, so a click on the popup does
    // not cancel a decision.
    if (event.ownWindow)
        return;
    // A right press or a move after the left release also makes isLeftRelease() false.
    m_lastEvent = { false, event };
    if (event.button != MouseButton::Left)
        return;
    if (event.kind == PointerEvent::Press) {
        // Only this program's later notices (by pid) and PRIMARY selection (by client) count for
        // this press.
        const ActiveApplication pressed = Platform::get<Workspace>().applicationUnderPointer();
        m_pressedPid = pressed.pid;
        m_pressedClient = pressed.client;
        // Selection changes reported before the press belong to no release.
        m_changed.reset();
        m_decided = false;
        m_dragged = false;
        countClick(event.position);
        m_settle.stop();
    } else if (event.kind == PointerEvent::Drag) {
        m_dragged = true;
    } else if (event.kind == PointerEvent::Release) {
        m_decided = false;
        m_settle.start(SettleMs);
    }
}

void GlobalTextSelectionObserver::onKey()
{
    m_lastEvent = { true, {} };
}

void GlobalTextSelectionObserver::onSelectedTextChanged(const AccessibleElementRef &element, qint64 pid)
{
    // m_pressedPid starts at 0, so nothing counts before the first press; a notice without a
    // process is dropped.
    if (pid <= 0 || pid != m_pressedPid)
        return;
    m_changed = element;
    // A notice later than the settling time still belongs to the release.
    if (m_decided && m_lastEvent.isLeftRelease())
        evaluate();
}

void GlobalTextSelectionObserver::countClick(const QPoint &position)
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    // With a double-click interval of 400 ms, presses 300 ms apart within the distance give
    // m_clicks 2, then 3 for a third; a press 500 ms later restarts at 1.
    const bool again = m_lastPress.isValid() && m_lastPress.elapsed() < hints->mouseDoubleClickInterval()
        && (position - m_lastPressPosition).manhattanLength() <= hints->mouseDoubleClickDistance();
    m_clicks = again ? m_clicks + 1 : 1;
    m_lastPress.start();
    m_lastPressPosition = position;
}

// Marked decided first, so a notice that comes after the settling time runs this again at once.
void GlobalTextSelectionObserver::evaluate()
{
    m_decided = true;
    if (!m_lastEvent.isLeftRelease())
        return;
    if (!m_changed) {
        // A plain click with no notice opens nothing; only a drag or a double or triple click
        // reads PRIMARY.
        if ((m_dragged || m_clicks >= 2) && !hasFocusedAccessibleText())
            readPrimary();
        return;
    }
    // A click that collapsed the selection reports a change with empty text and opens nothing.
    if (UIElementUtilities::valueOfAttribute(Accessibility::SelectedTextAttribute, m_changed)
            .toString()
            .isEmpty())
        return;
    // When the tests fail, m_changed stays, so a later notice for the same release can try again.
    if (cursorTest() && processWithElement(m_changed))
        m_changed.reset(); // opened once per selection
}

bool GlobalTextSelectionObserver::hasFocusedAccessibleText() const
{
    return AXUIElementHelper::isTextualElement(Platform::get<Accessibility>().focusedElement(m_pressedPid));
}

void GlobalTextSelectionObserver::readPrimary()
{
    // Copied so the answer is checked against the press that asked, not one made while the read
    // was pending.
    const quint32 pressedClient = m_pressedClient;
    Platform::get<PrimarySelection>().read(this, [this, pressedClient](const QString &text, quint32 owner) {
        // m_lastEvent is checked when the answer arrives, so a key or click since the release
        // cancels the popup.
        if (owner != 0 && owner == pressedClient && !text.isEmpty() && m_lastEvent.isLeftRelease()
            && primaryCursorTest())
            openMenu(nullptr, text);
    });
}

bool GlobalTextSelectionObserver::cursorTest()
{
    // Names are compared exactly as the workspace reports them.
    return TextCursorNames.contains(Platform::get<Workspace>().cursorName());
}

// A program that takes its pointer from the X server's cursor font (xterm where no cursor theme is set)
// gives it no name, so its shape tells nothing; the selection it has just taken tells enough.
bool GlobalTextSelectionObserver::primaryCursorTest()
{
    return Platform::get<Workspace>().cursorName().isEmpty() || cursorTest();
}

bool GlobalTextSelectionObserver::processWithElement(const AccessibleElementRef &element)
{
    // False leaves the caller to fall back: evaluate() keeps m_changed, leftMouseWasHold() opens
    // without element.
    if (!AXUIElementHelper::isTextualElement(element))
        return false;
    if (!UIElementUtilities::valueOfAttribute(Accessibility::FocusedAttribute, element).toBool())
        return false;
    openMenu(element, QString());
    return true;
}

// A hold needs the text cursor; without a focused text element under the mouse the popup opens
// with no text, so only items needing nothing or clipboard text fit.
void GlobalTextSelectionObserver::leftMouseWasHold()
{
    if (!cursorTest())
        return;
    if (processWithElement(AXUIElementHelper::elementOverMouse()))
        return;
    openMenu(nullptr, QString());
}

// The popup may have been switched off while the clipboard was asked.
void GlobalTextSelectionObserver::openMenu(const AccessibleElementRef &element, const QString &text)
{
    // The element's own selection wins; when it is empty the given text is used.
    const QString selected = element ? AXUIElementHelper::selectedTextForElement(element) : QString();
    readItems(element, selected.isEmpty() ? text : selected, this, [this](const QList<IOSMenuItem> &items) {
        // Checked again on the clipboard's answer, as the switch may have changed while it was
        // asked.
        if (!items.isEmpty() && m_environment.selectionPopupEnabled())
            emit menuRequested(Platform::get<Workspace>().pointerPosition(), items);
    });
}

void GlobalTextSelectionObserver::previewItems(
    QObject *context, std::function<void(const QList<IOSMenuItem> &)> then)
{
    readItems(nullptr, PreviewText, context, std::move(then));
}

void GlobalTextSelectionObserver::readItems(const AccessibleElementRef &element, const QString &text,
    QObject *context, std::function<void(const QList<IOSMenuItem> &)> then)
{
    // The context may outlive this observer (the preview's row, while the engine goes).
    const QPointer<GlobalTextSelectionObserver> self(this);
    Platform::get<Pasteboard>().read(
        {}, context, [self, element, text, then = std::move(then)](const Pasteboard::Read &read) {
            // An observer destroyed before the clipboard answers never calls `then`.
            if (self)
                then(self->itemsFor(text, element, holdsPlainText(read.types)));
        });
}

const QList<GlobalTextSelectionObserver::ItemRow> &GlobalTextSelectionObserver::itemRows()
{
    using S = GlobalTextSelectionObserver;
    // Built once; several rows can share a number, so action 0 adds Copy, Cut and Paste together.
    static const QList<ItemRow> rows = {
        { 0, QStringLiteral("Copy"), &S::copy, ItemRow::Text },
        { 0, QStringLiteral("Cut"), &S::cut, ItemRow::EditableText },
        { 0, QStringLiteral("Paste"), &S::paste, ItemRow::TextOnClipboard },
        { 1, QStringLiteral("Speak"), &S::speak, ItemRow::Text },
        { 2, QStringLiteral("Shortcut"), &S::addToShortcuts, ItemRow::Text },
        { 3, QStringLiteral("Note"), &S::noteRequested, ItemRow::Text },
        { 4, QStringLiteral("Script"), &S::scriptRequested, ItemRow::Nothing },
        { 5, QStringLiteral("Tweet"), &S::tweetRequested, ItemRow::Text },
        { 6, QStringLiteral("Facebook"), &S::facebookShareRequested, ItemRow::Text },
        { 7, QStringLiteral("Reminder"), &S::reminderRequested, ItemRow::Text },
    };
    return rows;
}

// An item outliving this observer (a popup still shown at quit) does nothing.
QList<IOSMenuItem> GlobalTextSelectionObserver::itemsFor(
    const QString &text, const AccessibleElementRef &element, bool pasteboardHasText)
{
    // With empty text and text on the clipboard, action 0 yields only Paste; Script fits always.
    const auto fits = [&](ItemRow::Needs needs) {
        switch (needs) {
        case ItemRow::Nothing:
            return true;
        case ItemRow::Text:
            return !text.isEmpty();
        case ItemRow::EditableText:
            return !text.isEmpty() && AXUIElementHelper::isEditableElement(element);
        case ItemRow::TextOnClipboard:
            return pasteboardHasText;
        }
        return false;
    };
    QList<IOSMenuItem> items;
    const QPointer<GlobalTextSelectionObserver> self(this);
    // Items follow the settings' order; a number listed twice adds its items twice.
    for (const int action : m_environment.selectionPopupActions()) {
        for (const ItemRow &row : itemRows()) {
            if (row.number == action && fits(row.needs))
                items << IOSMenuItem { row.title, [self, act = row.act, text] {
                                          if (self)
                                              (self->*act)(text);
                                      } };
        }
    }
    return items;
}

void GlobalTextSelectionObserver::pressChordAfterPastes(KeySender::Chord chord)
{
    // PutBackFirst restores the user's clipboard before the chord, so a paste chord pastes the
    // user's contents.
    m_pasteQueue.afterPastes(
        [chord] { Platform::get<KeySender>().pressChord(chord); }, CustomEvent::UserClipboard::PutBackFirst);
}

void GlobalTextSelectionObserver::copy(const QString &)
{
    // The text is unused: the chord acts on the selection the application itself still holds.
    pressChordAfterPastes(KeySender::Chord::Copy);
}

void GlobalTextSelectionObserver::cut(const QString &)
{
    pressChordAfterPastes(KeySender::Chord::Cut);
}

void GlobalTextSelectionObserver::paste(const QString &)
{
    pressChordAfterPastes(KeySender::Chord::Paste);
}

void GlobalTextSelectionObserver::speak(const QString &text)
{
    Platform::get<Speaker>().speak(text);
}

void GlobalTextSelectionObserver::addToShortcuts(const QString &text)
{
    // The new shortcut's abbreviation is NewShortcutName and its content the selected text as
    // plain text.
    emit shortcutCreated(ShortcutTreeNode::nodeDataShortcut(NewShortcutName, PlainOrStyledText(text)));
}
