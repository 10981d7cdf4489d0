/*
 * Builds, places and closes the selection popup. A factory creates the controller. fillItems asks
 * the clipboard for its types and, in its callback, manageItems turns the settings' action numbers
 * into items, which showMenuWithItems or the preview lambda lay out as buttons. Layout uses upward
 * coordinates: manageButtons gives the row's width, manageFrameForWidth centres the row above the
 * point and clamps it to the screen, and desktopRect converts it when TransparentWindow shows the
 * row. The shared shown() pointer keeps one live popup. Input, a button press or the settings
 * close it through destroyMenu, hideMenu and discard, which deletes the controller later.
 */
#include "IOSTextMenuViewController.h"

#include "engine/AXUIElementHelper.h"
#include "engine/IOSMenuButton.h"
#include "engine/TransparentWindow.h"
#include "foundation/Logging.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/ShortcutTreeNode.h"
#include "platform/InputMonitor.h"
#include "platform/Pasteboard.h"
#include "platform/Speaker.h"
#include "platform/Workspace.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {
// Holds the popup currently on screen; being a QPointer, it reads null once that controller is
// deleted.
QPointer<IOSTextMenuViewController> &shown()
{
    static QPointer<IOSTextMenuViewController> menu;
    return menu;
}

// True when the clipboard offers either plain-text type; only then does the Paste row fit.
bool holdsPlainText(const QStringList &types)
{
    return types.contains(PasteboardContents::PlainTextType)
        || types.contains(PasteboardContents::PlainTextUtf8Type);
}
} // namespace

IOSTextMenuViewController *IOSTextMenuViewController::menuForElement(const AccessibleElementRef &element)
{
    return menuForElement(element, QString());
}

IOSTextMenuViewController *IOSTextMenuViewController::menuForLeftMouseHold()
{
    // No element and no text mean only rows that need nothing or text on the clipboard can fit.
    return menuForElement(nullptr, QString());
}

IOSTextMenuViewController *IOSTextMenuViewController::menuForElement(
    const AccessibleElementRef &element, const QString &withText)
{
    // Text selected in the element wins; withText is used only when the element is null or has no
    // selection.
    const QString selected = element ? AXUIElementHelper::selectedTextForElement(element) : QString();
    // No one owns this controller: it deletes itself through discard(), also when it ends up with
    // no items, so the returned pointer must not be kept past the popup's closing.
    auto *menu = new IOSTextMenuViewController(false);
    menu->m_element = element;
    menu->m_text = selected.isEmpty() ? withText : selected;
    menu->fillItems([menu](const QList<IOSMenuItem> &items) { menu->showMenuWithItems(items); });
    return menu;
}

std::unique_ptr<IOSTextMenuViewController> IOSTextMenuViewController::menuForSimulationAtPoint(
    const QPointF &point)
{
    // A preview skips showMenuWithItems: it keeps even an empty item list, never enters
    // TransparentWindow and never becomes shown(); only its frame and buttons are worked out at
    // the point.
    auto preview = std::make_unique<IOSTextMenuViewController>(true);
    preview->m_text = PreviewText;
    IOSTextMenuViewController *raw = preview.get();
    raw->fillItems([raw, point](const QList<IOSMenuItem> &items) {
        raw->m_menuItems = items;
        raw->manageFrameForWidth(raw->manageButtons(), point);
    });
    return preview;
}

IOSTextMenuViewController *IOSTextMenuViewController::shownMenu()
{
    return shown();
}

IOSTextMenuViewController::IOSTextMenuViewController(bool initForSimulation)
    : m_isSimulation(initForSimulation)
    , m_view(std::make_unique<QWidget>())
{
    m_view->setAccessibleName(TransparentWindow::Title);
    // A preview listens to no input, so nothing but its owner ends it.
    if (m_isSimulation)
        return;
    InputMonitor &monitor = Platform::get<InputMonitor>();
    connect(&monitor, &InputMonitor::mouseMoved, this, &IOSTextMenuViewController::onPointerMoved);
    connect(&monitor, &InputMonitor::pointerEvent, this, &IOSTextMenuViewController::onEvent);
    connect(&monitor, &InputMonitor::keyDown, this, &IOSTextMenuViewController::destroyMenu);
}

IOSTextMenuViewController::~IOSTextMenuViewController()
{
    // A popup deleted while still on screen takes its row out of the shared window first.
    if (!m_isHidden)
        TransparentWindow::commonWindow().removeRow(m_view.get());
}

void IOSTextMenuViewController::fillItems(std::function<void(const QList<IOSMenuItem> &)> then)
{
    // Nothing is built until the clipboard answers; the callback then receives the items in the
    // settings' action order, possibly none.
    Platform::get<Pasteboard>().read({}, this, [this, then](const Pasteboard::Read &read) {
        QList<IOSMenuItem> items;
        manageItems(
            items, IOSMenuSettingsHolder::commonHolder().actionsAvailable(), holdsPlainText(read.types));
        then(items);
    });
}

IOSMenuItem IOSTextMenuViewController::defaultItemWithTitle(const QString &title, Action action)
{
    // The item calls the member through this, so it may only run while this controller lives.
    return { title, [this, action](IOSMenuButton *) { (this->*action)(); } };
}

void IOSTextMenuViewController::manageItems(
    QList<IOSMenuItem> &items, const QList<int> &withActions, bool pasteboardHasText)
{
    const bool hasText = !m_text.isEmpty();
    // Decides per row whether it may appear; editable text also asks the accessibility helper
    // about m_element, and an unknown need falls through to false.
    const auto fits = [&](ItemRow::Needs needs) {
        switch (needs) {
        case ItemRow::Nothing:
            return true;
        case ItemRow::Text:
            return hasText;
        case ItemRow::EditableText:
            return hasText && AXUIElementHelper::isEditableElement(m_element);
        case ItemRow::TextOnClipboard:
            return pasteboardHasText;
        }
        return false;
    };
    // The outer loop keeps the settings' order and the inner the table's, so actions {1, 0} on
    // selected text in a non-editable element, with text on the clipboard, give Speak, Copy,
    // Paste; a repeated number adds its items again.
    for (const int action : withActions) {
        for (const ItemRow &row : itemRows()) {
            if (row.number != action || !fits(row.needs))
                continue;
            // Only sharing rows copy the text into m_sharingString, which the reminder, tweet and
            // Facebook actions read instead of m_text.
            if (row.sharesText)
                m_sharingString = m_text;
            items << defaultItemWithTitle(row.title, row.action);
        }
    }
}

const QList<IOSTextMenuViewController::ItemRow> &IOSTextMenuViewController::itemRows()
{
    using C = IOSTextMenuViewController;
    // Built once; number 0 adds three rows, every other number one.
    static const QList<ItemRow> rows = {
        { 0, QStringLiteral("Copy"), &C::copy, ItemRow::Text, false },
        { 0, QStringLiteral("Cut"), &C::cut, ItemRow::EditableText, false },
        { 0, QStringLiteral("Paste"), &C::paste, ItemRow::TextOnClipboard, false },
        { 1, QStringLiteral("Speak"), &C::speak, ItemRow::Text, false },
        { 2, QStringLiteral("Shortcut"), &C::addToShortcuts, ItemRow::Text, false },
        { 3, QStringLiteral("Note"), &C::addToNotes, ItemRow::Text, false },
        { 4, QStringLiteral("Script"), &C::addToScripts, ItemRow::Nothing, false },
        { 5, QStringLiteral("Tweet"), &C::TwitterShare, ItemRow::Text, true },
        { 6, QStringLiteral("Facebook"), &C::shareOnFacebook, ItemRow::Text, true },
        { 7, QStringLiteral("Reminder"), &C::addToReminder, ItemRow::Text, true },
    };
    return rows;
}

void IOSTextMenuViewController::showMenuWithItems(const QList<IOSMenuItem> &items)
{
    // An empty list shows nothing and deletes the controller.
    if (items.isEmpty()) {
        discard();
        return;
    }
    m_menuItems = items;
    // The pointer's desktop position is turned into upward coordinates before layout.
    showMenuAtPoint(upwardPoint(Platform::get<Workspace>().pointerPosition()));
}

void IOSTextMenuViewController::showMenuAtPoint(const QPointF &point)
{
    // While the settings report the menu active, this popup is deleted instead of shown.
    if (IOSMenuSettingsHolder::commonHolder().isMenuActive()) {
        discard();
        return;
    }
    // A popup already on screen is not laid out again.
    if (!m_isHidden)
        return;
    // Closing another popup first keeps just one on screen.
    if (shown() && shown() != this)
        shown()->destroyMenu();
    manageFrameForWidth(manageButtons(), point);
    TransparentWindow::commonWindow().showRow(m_view.get(), desktopRect(m_frame));
    shown() = this;
    // The opening point is what onPointerMoved measures the pointer's distance from.
    m_locationMenuAppeared = point;
    m_isHidden = false;
    qCInfo(lcEngine, "%s", qPrintable(ShowLog));
}

qreal IOSTextMenuViewController::manageButtons()
{
    // Old buttons go first, so a second call rebuilds the row instead of stacking buttons.
    qDeleteAll(m_view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    const int sizeType = IOSMenuSettingsHolder::commonHolder().buttonSizeType();
    QList<QSizeF> sizes;
    for (const IOSMenuItem &item : m_menuItems)
        sizes << IOSMenuSettingsHolder::buttonSizeForType(sizeType, item.title);
    const QList<QRectF> frames = buttonFrames(sizes);
    for (int i = 0; i < frames.size(); ++i) {
        auto *button = new IOSMenuButton(frames.at(i), m_menuItems.at(i).title, m_view.get());
        connect(button, &IOSMenuButton::clicked, this, [this, button, i] { buttonPushed(button, i); });
    }
    // Buttons sit one pixel apart from x = 0, so sizes 60 and 80 wide give frames at 0 and 61, a
    // last right edge of 141 and a width of 142; no items give 0.
    return frames.isEmpty() ? 0 : frames.last().right() + 1;
}

QList<QRectF> IOSTextMenuViewController::buttonFrames(const QList<QSizeF> &sizes)
{
    QList<QRectF> frames;
    qreal x = 0;
    for (const QSizeF &size : sizes) {
        frames << QRectF(QPointF(x, 0), size);
        x += size.width() + 1;
    }
    return frames;
}

void IOSTextMenuViewController::manageFrameForWidth(qreal width, const QPointF &withShowPoint)
{
    // Every button of a size type shares this height, taken here with an empty title.
    const qreal height = IOSMenuSettingsHolder::buttonSizeForType(
        IOSMenuSettingsHolder::commonHolder().buttonSizeType(), QString())
                             .height();
    // The row is centred on the point with its bottom half a row above it: point (500, 300), width
    // 200 and height 30 give (400, 315, 200, 30).
    const QRectF wanted(withShowPoint.x() - width / 2, withShowPoint.y() + height / 2, width, height);
    m_frame = adjustFrame(wanted, screenBounds());
    m_view->resize(m_frame.size().toSize());
}

QRectF IOSTextMenuViewController::adjustFrame(const QRectF &frame, const QRectF &forBounds)
{
    // Each axis moves up to the near edge, then back by any overhang at the far edge. With bounds
    // 1000 wide and a frame 100 wide, x = -10 becomes 0 and x = 950 becomes 900. A frame wider
    // than the bounds starts before 0.
    const qreal x = std::max(frame.x(), 0.0) - std::max(0.0, frame.x() + frame.width() - forBounds.width());
    const qreal y = std::max(frame.y(), 0.0) - std::max(0.0, frame.y() + frame.height() - forBounds.height());
    return { x, y, frame.width(), frame.height() };
}

QRectF IOSTextMenuViewController::screenBounds()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(QPointF(0, 0), screen->availableGeometry().size()) : QRectF();
}

QPointF IOSTextMenuViewController::upwardPoint(const QPoint &desktopPoint)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Flips y within the available area: for an area at (0, 25) of height 875, desktop (100, 200)
    // becomes (100, 700).
    return { qreal(desktopPoint.x() - area.x()), qreal(area.y() + area.height() - desktopPoint.y()) };
}

QRect IOSTextMenuViewController::desktopRect(const QRectF &upwardRect)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Inverse of upwardPoint for a rectangle whose upward top is its desktop top: in that area,
    // upward y 700 with height 30 gives desktop y 25 + 875 - 700 - 30 = 170.
    return QRectF(area.x() + upwardRect.x(), area.y() + area.height() - upwardRect.y() - upwardRect.height(),
        upwardRect.width(), upwardRect.height())
        .toRect();
}

// The row stays while the pointer is at most AllowedDrop below the opening point, at most one and
// a half row heights above it and at most half the row's width to either side.
void IOSTextMenuViewController::onPointerMoved(const QPoint &position)
{
    if (m_isHidden)
        return;
    // d is in upward coordinates, so negative y means below the opening point; a row 200 wide and
    // 30 high lets the pointer drift 100 to either side and 45 above.
    const QPointF d = upwardPoint(position) - m_locationMenuAppeared;
    const qreal w = m_frame.width();
    const qreal h = m_frame.height();
    if (d.y() < -AllowedDrop || d.x() > w * 0.5 || d.x() < -w * 0.5 || d.y() > h * 1.5)
        destroyMenu();
}

// A release is no reason to close: the selection was just made with it. Presses on the row itself
// are the buttons' business.
void IOSTextMenuViewController::onEvent(const PointerEvent &event)
{
    // Events in the program's own windows are ignored.
    if (event.ownWindow || event.kind == PointerEvent::Release)
        return;
    if (event.kind == PointerEvent::Press && event.button == MouseButton::Left) {
        const QList<IOSMenuButton *> buttons = m_view->findChildren<IOSMenuButton *>();
        // isPushed stays true from a button's press until its release, which marks this press as
        // one on the row.
        if (std::any_of(buttons.begin(), buttons.end(), [](IOSMenuButton *b) { return b->isPushed(); }))
            return;
    }
    destroyMenu();
}

// The item is known by the button's place in the row, never by its title: two items may share one.
void IOSTextMenuViewController::buttonPushed(IOSMenuButton *button, int index)
{
    if (m_isSimulation)
        return;
    // value() yields an empty item for an index out of range, so that press runs nothing; the row
    // closes either way.
    const std::function<void(IOSMenuButton *)> action = m_menuItems.value(index).action;
    if (action)
        action(button);
    destroyMenu();
}

void IOSTextMenuViewController::destroyMenu()
{
    // Only a popup on screen is hidden and deleted; later calls do nothing, and a preview never
    // shown is left alone.
    if (m_isHidden)
        return;
    hideMenu();
    discard();
}

void IOSTextMenuViewController::hideMenu()
{
    qCInfo(lcEngine, "%s", qPrintable(HideLog));
    m_isHidden = true;
    TransparentWindow::commonWindow().removeRow(m_view.get());
}

void IOSTextMenuViewController::discard()
{
    // A preview belongs to its unique_ptr owner and is never deleted here; m_discarded limits the
    // disconnect and deleteLater to one call.
    if (m_isSimulation || m_discarded)
        return;
    m_discarded = true;
    // Cutting every InputMonitor connection stops input from reaching a controller that is waiting
    // for deletion.
    disconnect(&Platform::get<InputMonitor>(), nullptr, this, nullptr);
    deleteLater();
}

void IOSTextMenuViewController::copy()
{
    // The chord is only requested; the receiver of the signal presses it.
    emit chordRequested(KeySender::Chord::Copy);
}

void IOSTextMenuViewController::cut()
{
    emit chordRequested(KeySender::Chord::Cut);
}

void IOSTextMenuViewController::paste()
{
    emit chordRequested(KeySender::Chord::Paste);
}

void IOSTextMenuViewController::speak()
{
    Platform::get<Speaker>().speak(m_text);
}

void IOSTextMenuViewController::addToShortcuts()
{
    emit shortcutCreated(ShortcutTreeNode::nodeDataShortcut(NewShortcutName, PlainOrStyledText(m_text)));
}

void IOSTextMenuViewController::addToNotes()
{
    emit noteRequested(m_text);
}

void IOSTextMenuViewController::addToScripts()
{
    emit scriptRequested(m_text);
}

void IOSTextMenuViewController::addToReminder()
{
    // The sharing actions emit m_sharingString, which manageItems fills only when it adds a
    // sharing row.
    emit reminderRequested(m_sharingString);
}

void IOSTextMenuViewController::TwitterShare()
{
    emit tweetRequested(m_sharingString);
}

void IOSTextMenuViewController::shareOnFacebook()
{
    emit facebookShareRequested(m_sharingString);
}
