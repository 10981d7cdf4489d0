/*
 * Builds the status menu's Clips entries and the screen-edge clip list from the clip history,
 * afresh at each call. Both fill paths go through addClips. It stores each clip's storage item in
 * its action and binds the action to one of two pick handlers through a member pointer. A pick
 * first goes through heldClip, which checks that the history still holds the clip, so a stale item
 * does nothing. The submenu's handler reads the modifier keys through m_modifiers to delete the
 * clip or paste it without styles. The list's handler always pastes with styles.
 */
#include "ClipsSubmenuController.h"

#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "ui/widgets/MenuTitleStyle.h"

#include <QGuiApplication>
#include <QMenu>

namespace {

using ClipPtr = QSharedPointer<StringDescription>;

StringStoragePtr clipHistory()
{
    // Null when no clip-type storage is registered; when there are several, the first one listed
    // serves as the history.
    const QList<StringStoragePtr> storages
        = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ClippingsType);
    return storages.isEmpty() ? StringStoragePtr() : storages.first();
}

} // namespace

ClipsSubmenuController::ClipsSubmenuController(QObject *parent)
    : QObject(parent)
    , m_modifiers(&QGuiApplication::queryKeyboardModifiers)
    , m_style(new MenuTitleStyle({ { CodeColor, Qt::white }, { TextColor, QColor(TextColor).lighter(150) } }))
{
    // The style is made without a parent and parented here so it is deleted with the controller;
    // menus that are given it through setStyle do not own it.
    m_style->setParent(this);
}

void ClipsSubmenuController::fillClipsMenu(QMenu *menu)
{
    // Clearing comes before the switch check, so a menu whose clips are switched off is left
    // empty.
    menu->clear();
    if (!IOSMenuSettingsHolder::commonHolder().clipsEnabled())
        return;
    menu->addAction(ManagerTitle, this, &ClipsSubmenuController::clipsTabRequested);
    QAction *deleteAll = menu->addAction(DeleteAllTitle, this, &ClipsSubmenuController::deleteAllClips);
    // Disabled at first, so it stays off when there is no history; it is enabled below only when
    // the history holds items.
    deleteAll->setEnabled(false);
    menu->addAction(SearchTitle, this, &ClipsSubmenuController::clipsSearchRequested);
    menu->addSeparator();
    menu->addAction(HistoryTitle, this, &ClipsSubmenuController::clipsTabRequested);
    menu->addSeparator();
    const StringStoragePtr history = clipHistory();
    // Without a history the management entries stay and no clips follow them.
    if (!history)
        return;
    deleteAll->setEnabled(!history->storageDescription().isEmpty());
    const MSettings &settings = MSettings::instance();
    addClips(menu, settings.clipsDisplayed(), settings.clipsLength(),
        &ClipsSubmenuController::pasteStringDescription);
}

void ClipsSubmenuController::fillClipsMenuForStatusBar(QMenu *menu)
{
    menu->clear();
    const MSettings &settings = MSettings::instance();
    addClips(menu, settings.clipsListDisplayed(), settings.clipsListWidth(),
        &ClipsSubmenuController::statusBarMenuPasteStringDescription);
}

void ClipsSubmenuController::addClips(
    QMenu *menu, int count, int length, void (ClipsSubmenuController::*pick)(QAction *))
{
    const StringStoragePtr history = clipHistory();
    if (!history)
        return;
    menu->setStyle(m_style);
    const QList<StorageItemPtr> &clips = history->storageDescription();
    // The bound is min(count, size), and an unnamed clip still uses up a place: with count 5 and
    // the second clip unnamed, four items show.
    for (qsizetype i = 0; i < std::min<qsizetype>(count, clips.size()); ++i) {
        const ClipPtr clip = clips.at(i).dynamicCast<StringDescription>();
        const std::optional<PlainOrStyledText> name = clip ? clip->name() : std::nullopt;
        if (!name)
            continue;
        // The text is cut to length before the title is composed; the two parts are kept under
        // TitlePartsProperty, while the action's own text is their join.
        const QStringList parts
            = atrStringWithShortcut(clip->cid(), ShortcutMenuTitle::cut(name->string(), length));
        QAction *item = menu->addAction(ShortcutMenuTitle::menuText(parts.join(QString())));
        item->setProperty(MenuTitleStyle::TitlePartsProperty, parts);
        item->setData(QVariant::fromValue(clips.at(i)));
        // Only the Clips submenu's handler reacts to modifier keys, so only its items carry the
        // tooltip and only that menu shows tooltips.
        if (pick == &ClipsSubmenuController::pasteStringDescription)
            item->setToolTip(PickToolTip);
        // The member pointer is captured, so one lambda serves both handlers.
        connect(item, &QAction::triggered, this, [this, item, pick] { (this->*pick)(item); });
    }
    menu->setToolTipsVisible(pick == &ClipsSubmenuController::pasteStringDescription);
}

// A clip's title is made as a shortcut's without its label, the code in the abbreviation's place.
QStringList ClipsSubmenuController::atrStringWithShortcut(const QString &code, const QString &text)
{
    // No label is passed, the clip's code takes the abbreviation's place, and the text is
    // flattened to one line first.
    const ShortcutMenuTitle title
        = ShortcutMenuTitle::compose(std::nullopt, code, ShortcutMenuTitle::oneLine(text));
    return { title.abbreviation, title.expansion };
}

StorageItemPtr ClipsSubmenuController::heldClip(const QAction *item)
{
    StorageItemPtr clip = item->data().value<StorageItemPtr>();
    const StringStoragePtr history = clipHistory();
    // The action's data can outlive its clip: a clip that was removed or deleted since the menu
    // was built is not found in the history, and null is returned.
    if (!clip || !history || !history->storageDescription().contains(clip))
        return {};
    return clip;
}

void ClipsSubmenuController::pasteStringDescription(QAction *item)
{
    const StorageItemPtr clip = heldClip(item);
    if (!clip)
        return;
    // Read once, so the delete check and the plain-paste check see the same keys.
    const Qt::KeyboardModifiers modifiers = m_modifiers();
    if (modifiers & Qt::MetaModifier) {
        // The history exists here, because heldClip has just found the clip in it.
        clipHistory()->removeStringDescription(clip);
        return;
    }
    // The static cast holds because addClips only stored items whose dynamic cast to
    // StringDescription succeeded.
    const std::optional<StyledText> text = clip.staticCast<StringDescription>()->string();
    if (!text)
        return;
    // Shift too: some window managers close the menu when Alt goes down.
    if (modifiers & (Qt::AltModifier | Qt::ShiftModifier))
        emit pasteRequested(PlainOrStyledText(text->string()));
    else
        emit pasteRequested(PlainOrStyledText(*text));
}

void ClipsSubmenuController::statusBarMenuPasteStringDescription(QAction *item)
{
    const StorageItemPtr clip = heldClip(item);
    const std::optional<StyledText> text
        = clip ? clip.staticCast<StringDescription>()->string() : std::nullopt;
    if (text)
        emit pasteRequested(PlainOrStyledText(*text));
}

void ClipsSubmenuController::deleteAllClips()
{
    // clipsDeleted is emitted even when there is no history to empty.
    if (const StringStoragePtr history = clipHistory())
        history->removeAllStrings();
    emit clipsDeleted();
}

void ClipsSubmenuController::enableDisableClips()
{
    IOSMenuSettingsHolder &switches = IOSMenuSettingsHolder::commonHolder();
    switches.setIsClipActive(!switches.isClipActive());
}
