/*
 * Keeps the program's preferences in memory, driven by one table, entries(), whose rows give a
 * store key and either a hot-key action, a member pointer to a count or flag, or one of two
 * special rows. load() walks the table reading each value from the key-value store, and
 * allSettings() walks it again to build what saveSettings() writes, so reading and writing follow
 * the same rows. Setters emit changed() with the row's key. Each hot key is registered with the
 * hot-key centre; a press posts its notification, and the expansion-pairs key first copies the
 * selection and waits for the clipboard.
 */
#include "MSettings.h"

#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "model/AppSet.h"
#include "model/HotKey.h"
#include "model/ModelObjects.h"
#include "model/Path.h"
#include "platform/HotKeyCenter.h"
#include "platform/KeySender.h"
#include "platform/KeyValueStore.h"
#include "platform/LoginItems.h"
#include "platform/Pasteboard.h"
#include "platform/SoundPlayer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <limits>
#include <memory>
#include <utility>
#include <variant>

namespace {

// All thirteen default hot keys below use Command plus Option, which description() shows as
// Ctrl+Alt.
constexpr MacKeys::Flags CommandOption = MacKeys::Command | MacKeys::Option;

// Merges the lambdas given to std::visit into one overload set, so each row kind picks its own
// lambda by type.
template<class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Spelt out for compilers without deduction for aggregates (clang before 17).
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Gives the text kept in m_refusals and logged; Unavailable and Registered both fall through to
// the no-display text.
QString refusalReason(HotKeyCenter::Outcome outcome)
{
    switch (outcome) {
    case HotKeyCenter::Outcome::AlreadyRegistered:
        return QStringLiteral("another of our hot keys has it");
    case HotKeyCenter::Outcome::TakenByAnotherProgram:
        return QStringLiteral("another program has it");
    case HotKeyCenter::Outcome::NoSuchKey:
        return QStringLiteral("the keyboard has no such key");
    case HotKeyCenter::Outcome::Unavailable:
    case HotKeyCenter::Outcome::Registered:
        break;
    }
    return QStringLiteral("there is no display");
}

// Compares the exact metatype with no conversion: a count stored as a double, or a flag stored as
// an integer, does not match and takes the row's default.
bool isA(const QVariant &value, QMetaType type)
{
    return value.metaType() == type;
}

} // namespace

// One row of the settings table: the key and what it holds, with its
// default. The rows are in the order the values are loaded and saved.
struct MSettings::Entry
{
    // The action is the index into m_hotKeys; the row's key is both the store key and the
    // notification name the press posts.
    struct HotKeyRow
    {
        HotKeyAction action;
        MKHotKey defaultValue;
    };
    // Kept modulo 65536, as an unsigned 16-bit count.
    struct CountRow
    {
        // A member pointer, so load, allSettings and keyOf reach the field through the same row.
        quint16 MSettings::*member;
        quint16 defaultValue;
    };
    struct BoolRow
    {
        bool MSettings::*member;
        bool defaultValue;
    };
    // The tray-only choice, kept inverted in our information file.
    struct DockIconRow
    {
    };
    // The name and volume of the expansion sound, as one dictionary.
    struct SoundRow
    {
    };

    // The store key, and the name changed() gives for this row.
    QString key;
    std::variant<HotKeyRow, CountRow, BoolRow, DockIconRow, SoundRow> row;
};

const std::vector<MSettings::Entry> &MSettings::entries()
{
    using A = HotKeyAction;
    using E = Entry;
    // Built once on first use. Row order sets the order of loading, hence of hot-key registration,
    // and the key order of allSettings(); the dock-icon row carries no member, which is why keyOf
    // matches it separately.
    static const std::vector<Entry> table = {
        { OpenShortcutTabNotification,
            E::HotKeyRow { A::ShortcutTab, { "1", MacKeys::Digit1, CommandOption } } },
        { OpenClipTabNotification, E::HotKeyRow { A::ClipTab, { "2", MacKeys::Digit2, CommandOption } } },
        { OpenNoteTabNotification, E::HotKeyRow { A::NoteTab, { "3", MacKeys::Digit3, CommandOption } } },
        { OpenScriptTabNotification, E::HotKeyRow { A::ScriptTab, { "4", MacKeys::Digit4, CommandOption } } },
        { OpenReminderTabNotification,
            E::HotKeyRow { A::ReminderTab, { "5", MacKeys::Digit5, CommandOption } } },
        { OpenEmojiCharacterViewNotification, E::HotKeyRow { A::Emoji, { "j", MacKeys::J, CommandOption } } },
        { OpenPreferencesTabNotification,
            E::HotKeyRow { A::PreferenceTab, { "6", MacKeys::Digit6, CommandOption } } },
        { AddSnippetFromClipboardNotification,
            E::HotKeyRow { A::ExpansionPairs, { "t", MacKeys::T, CommandOption } } },
        { CreateNewShortcutNotification,
            E::HotKeyRow { A::CreateNewShortcut, { "s", MacKeys::S, CommandOption } } },
        { AdjustClipNotification, E::HotKeyRow { A::AdjustClip, { "u", MacKeys::U, CommandOption } } },
        { CreateNewNotesNotification, E::HotKeyRow { A::CreateNewNote, { "n", MacKeys::N, CommandOption } } },
        { CreateNewScriptNotification,
            E::HotKeyRow { A::CreateNewScript, { "p", MacKeys::P, CommandOption } } },
        { CreateNewReminderNotification,
            E::HotKeyRow { A::CreateNewReminder, { "r", MacKeys::R, CommandOption } } },
        { QStringLiteral("ClipsSize"), E::CountRow { &MSettings::m_clipsSize, 20 } },
        { QStringLiteral("ClipsdDelayTime"), E::CountRow { &MSettings::m_clipsdDelayTime, 0 } },
        { QStringLiteral("ClipsListWidth"), E::CountRow { &MSettings::m_clipsListWidth, 20 } },
        { QStringLiteral("ClipsLength"), E::CountRow { &MSettings::m_clipsLength, 30 } },
        { QStringLiteral("ReminderLength"), E::CountRow { &MSettings::m_reminderLength, 30 } },
        { QStringLiteral("ClipsDisplayed"), E::CountRow { &MSettings::m_clipsDisplayed, 50 } },
        { QStringLiteral("ClipsListDisplayed"), E::CountRow { &MSettings::m_clipsListDisplayed, 50 } },
        { QStringLiteral("NoClipsManager"), E::CountRow { &MSettings::m_noClipsManager, 100 } },
        { QStringLiteral("ReminderDisplayed"), E::CountRow { &MSettings::m_reminderDisplayed, 50 } },
        { QStringLiteral("InsertSpace"), E::BoolRow { &MSettings::m_isInsertSpace, InsertSpaceDefault } },
        { QStringLiteral("ShowNameCheck"), E::BoolRow { &MSettings::m_isShowNameCheck, true } },
        { QStringLiteral("ShowShortcutCheck"), E::BoolRow { &MSettings::m_isShowShortcutCheck, true } },
        { QStringLiteral("ShowExpansionCheck"), E::BoolRow { &MSettings::m_isShowExpansionCheck, true } },
        { QStringLiteral("ShowatStart"), E::BoolRow { &MSettings::m_isShowatStart, true } },
        { QStringLiteral("FirstLaunch"), E::BoolRow { &MSettings::m_isFirstLaunch, true } },
        { QStringLiteral("ColorIcon"), E::BoolRow { &MSettings::m_isColorIcon, true } },
        { DockIconKey, E::DockIconRow {} },
        { QStringLiteral("OldImp"), E::BoolRow { &MSettings::m_isOldDictFind, true } },
        { QStringLiteral("AllowsClipsDuplicate"), E::BoolRow { &MSettings::m_allowsClipsDuplicate, true } },
        { QStringLiteral("ClipsCountStatus"), E::BoolRow { &MSettings::m_clipsCountStatus, true } },
        { QStringLiteral("ClipsListStatus"), E::BoolRow { &MSettings::m_clipsListStatus, true } },
        { QStringLiteral("ClipsListTop"), E::BoolRow { &MSettings::m_clipsListTop, false } },
        { QStringLiteral("ClipsListBottom"), E::BoolRow { &MSettings::m_clipsListBottom, false } },
        { QStringLiteral("ClipsListLeft"), E::BoolRow { &MSettings::m_clipsListLeft, false } },
        { QStringLiteral("ClipsListRight"), E::BoolRow { &MSettings::m_clipsListRight, true } },
        { QStringLiteral("dOff"), E::BoolRow { &MSettings::m_bOff, true } },
        { QStringLiteral("dManual"), E::BoolRow { &MSettings::m_bManual, false } },
        { QStringLiteral("dDaily"), E::BoolRow { &MSettings::m_bDaily, false } },
        { QStringLiteral("dWeekly"), E::BoolRow { &MSettings::m_bWeekly, false } },
        { QStringLiteral("dMonthly"), E::BoolRow { &MSettings::m_bMonthly, false } },
        { QStringLiteral("dcloudBack"), E::BoolRow { &MSettings::m_bcloudBack, false } },
        { QStringLiteral("dgoogleBack"), E::BoolRow { &MSettings::m_bgoogleBack, false } },
        { QStringLiteral("ddropboxBack"), E::BoolRow { &MSettings::m_bdropboxBack, false } },
        { QStringLiteral("dgeneralBack"), E::BoolRow { &MSettings::m_bgeneralBack, true } },
        { QStringLiteral("dshortcutBack"), E::BoolRow { &MSettings::m_bshortcutBack, true } },
        { QStringLiteral("dcnsBack"), E::BoolRow { &MSettings::m_bcnsBack, true } },
        { QStringLiteral("dlocalBack"), E::BoolRow { &MSettings::m_blocalBack, true } },
        { SysSoundKey, E::SoundRow {} },
    };
    return table;
}

MSettings &MSettings::instance()
{
    // Delegates to ModelObjects::current(), which holds the instance.
    return ModelObjects::current().settings();
}

bool MSettings::insertSpaceForNewShortcuts()
{
    // A null result means no instance exists yet, and InsertSpaceDefault answers instead.
    const MSettings *settings = ModelObjects::current().find<MSettings>();
    return settings ? settings->isInsertSpace() : InsertSpaceDefault;
}

void MSettings::resetForTesting()
{
    ModelObjects::current().forget<MSettings>();
}

MSettings::MSettings() = default;

MSettings::~MSettings() = default;

void MSettings::load()
{
    const KeyValueStore &store = Platform::get<KeyValueStore>();
    // Each row reads its stored value once; std::visit runs the lambda for the row's kind.
    for (const Entry &entry : entries()) {
        const QVariant stored = store.value(entry.key);
        std::visit(Overloaded {
                       [&](const Entry::HotKeyRow &row) {
                           // Anything but a dictionary leaves key empty and the row's default is
                           // used. setHotKey registers the key, and since m_hotKeys starts with
                           // empty keys, each non-empty loaded key also emits changed().
                           std::optional<MKHotKey> key;
                           if (isA(stored, QMetaType::fromType<OrderedDict>()))
                               key = HotKey::convertToHotKey(stored.value<OrderedDict>());
                           setHotKey(row.action, key.value_or(row.defaultValue));
                       },
                       [&](const Entry::CountRow &row) {
                           // The stored 64-bit integer is cut to 16 bits: 65537 loads as 1, and -1
                           // as 65535.
                           this->*row.member = isA(stored, QMetaType::fromType<qint64>())
                               ? quint16(stored.toLongLong())
                               : row.defaultValue;
                       },
                       [&](const Entry::BoolRow &row) {
                           this->*row.member = isA(stored, QMetaType::fromType<bool>()) ? stored.toBool()
                                                                                        : row.defaultValue;
                       },
                       [&](const Entry::DockIconRow &) {
                           // The store value is not used here: LSUIElement in the information file
                           // holds the inverse. Only a stored boolean true hides the icon; absence
                           // or any other type keeps it active.
                           const QVariant hidden
                               = AppSet::getAppSetForKey(DockIconKey, Path::TallowfenInfoPlistPath());
                           m_isActiveDockIcon
                               = !(isA(hidden, QMetaType::fromType<bool>()) && hidden.toBool());
                       },
                       [&](const Entry::SoundRow &) { loadSound(stored); },
                   },
            entry.row);
    }
}

void MSettings::loadSound(const QVariant &stored)
{
    // value<OrderedDict>() on a non-dictionary gives an empty dictionary, so name and volume both
    // come out invalid and take their defaults.
    const OrderedDict sound = stored.value<OrderedDict>();
    const QVariant name = sound.value(SoundNameKey);
    const QVariant volume = sound.value(SoundVolumeKey);
    m_sysSoundName = isA(name, QMetaType::fromType<QString>()) ? name.toString() : QString();
    const bool volumeIsNumber
        = isA(volume, QMetaType::fromType<double>()) || isA(volume, QMetaType::fromType<qint64>());
    const float storedVolume = volumeIsNumber ? volume.toFloat() : 1.0f;
    // A volume outside 0..1 becomes 1: 1.5 loads as 1, and so does NaN, since every comparison
    // with it is false.
    m_sysSoundVolume = storedVolume >= 0 && storedVolume <= 1 ? storedVolume : 1.0f;
    // namedSound starts the sound at volume 1, so the loaded volume is copied in afterwards; an
    // unknown name leaves no sound and beep() stays silent.
    m_ssBeep = namedSound(m_sysSoundName);
    if (m_ssBeep)
        m_ssBeep->volume = m_sysSoundVolume;
}

OrderedDict MSettings::allSettings()
{
    // Reads through instance(), so it serialises the shared settings.
    const MSettings &settings = instance();
    OrderedDict all;
    for (const Entry &entry : entries()) {
        // Counts widen to qint64, the volume to double and hot keys to their dictionary, the types
        // load() checks for. The dock-icon row adds nothing; saveSettings() writes it to the
        // information file.
        std::visit(
            Overloaded {
                [&](const Entry::HotKeyRow &row) {
                    all.insert(entry.key, QVariant::fromValue(settings.hotKey(row.action).hotkeyToDict()));
                },
                [&](const Entry::CountRow &row) { all.insert(entry.key, qint64(settings.*row.member)); },
                [&](const Entry::BoolRow &row) { all.insert(entry.key, settings.*row.member); },
                [](const Entry::DockIconRow &) {},
                [&](const Entry::SoundRow &) {
                    const OrderedDict sound { { SoundNameKey, settings.m_sysSoundName },
                        { SoundVolumeKey, double(settings.m_sysSoundVolume) } };
                    all.insert(entry.key, QVariant::fromValue(sound));
                },
            },
            entry.row);
    }
    return all;
}

void MSettings::saveSettings()
{
    KeyValueStore &store = Platform::get<KeyValueStore>();
    // A refused key is only logged; the remaining keys are still written.
    for (const auto &[key, value] : allSettings()) {
        if (!store.setValue(key, value))
            qCWarning(lcModel) << "The settings store refused the value of" << key;
        qCDebug(lcModel, SaveLog, qUtf8Printable(key), qUtf8Printable(QDebug::toString(value)));
    }
    // A failed flush is logged and the information file is still written.
    if (!store.synchronize())
        qCWarning(lcModel) << "The settings could not be written";
    // The negation matches load(): true in the file hides the icon.
    const Result<void> written
        = AppSet::setAppSet(!instance().m_isActiveDockIcon, DockIconKey, Path::TallowfenInfoPlistPath());
    if (!written)
        qCWarning(lcModel) << written.error();
}

bool MSettings::isActiveAutoLaunch()
{
    return Platform::get<LoginItems>().isLoginItem();
}

Result<void> MSettings::addAppToLA(bool add)
{
    // The result is logged here and also handed back so the caller can react.
    Result<void> changed = Platform::get<LoginItems>().setLoginItem(add);
    if (!changed)
        qCWarning(lcModel) << changed.error();
    return changed;
}

std::optional<MSettings::Sound> MSettings::namedSound(const QString &name)
{
    const QString file = Platform::get<SoundPlayer>().fileForName(name);
    if (file.isEmpty())
        return std::nullopt;
    // Volume starts at 1; both callers overwrite it with the chosen volume.
    return Sound { name, file, 1.0f };
}

void MSettings::beep()
{
    const std::optional<Sound> &sound = instance().m_ssBeep;
    if (sound)
        Platform::get<SoundPlayer>().playSoundFile(sound->file, sound->volume);
}

void MSettings::setSysSoundName(const std::optional<QString> &name, float volume)
{
    MSettings &settings = instance();
    // The pair taken before lets changed() fire only when name or volume actually differ.
    const auto before = std::pair(settings.m_sysSoundName, settings.m_sysSoundVolume);
    if (name) {
        // A name with no sound file is still kept, but m_ssBeep becomes empty and beep() plays
        // nothing.
        settings.m_sysSoundName = *name;
        settings.m_ssBeep = namedSound(*name);
        // A new sound plays at the chosen volume, not at full volume until the next start.
        if (settings.m_ssBeep)
            settings.m_ssBeep->volume = settings.m_sysSoundVolume;
    }
    // Checked after the name so a newly found sound also takes the new volume; NaN or -0.5 fails
    // the test and leaves the volume as it was.
    if (volume >= 0 && volume <= 1) {
        settings.m_sysSoundVolume = volume;
        if (settings.m_ssBeep)
            settings.m_ssBeep->volume = volume;
    }
    if (before != std::pair(settings.m_sysSoundName, settings.m_sysSoundVolume))
        emit settings.changed(SysSoundKey);
}

QString MSettings::sysSoundName()
{
    return instance().m_sysSoundName;
}

float MSettings::sysSoundVolume()
{
    return instance().m_sysSoundVolume;
}

void MSettings::setClipsBytes(const QString &value)
{
    if (m_clipsBytes == value)
        return;
    m_clipsBytes = value;
    // clipsBytes has no table row, so it names its own key in changed().
    emit changed(ClipsBytesKey);
}

QString MSettings::keyOf(quint16 MSettings::*member)
{
    // Linear search over the count rows; a member not in the table gives an empty key.
    for (const Entry &entry : entries()) {
        const auto *row = std::get_if<Entry::CountRow>(&entry.row);
        if (row && row->member == member)
            return entry.key;
    }
    return {};
}

QString MSettings::keyOf(bool MSettings::*member)
{
    // The dock-icon row holds no member pointer, so its member is matched here by address.
    if (member == &MSettings::m_isActiveDockIcon)
        return DockIconKey;
    for (const Entry &entry : entries()) {
        const auto *row = std::get_if<Entry::BoolRow>(&entry.row);
        if (row && row->member == member)
            return entry.key;
    }
    return {};
}

const MKHotKey &MSettings::hotKey(HotKeyAction action) const
{
    // The enum's values run 0 to 12, one slot each in the thirteen-long arrays.
    return m_hotKeys[size_t(action)];
}

QString MSettings::notificationName(HotKeyAction action)
{
    for (const Entry &entry : entries()) {
        const auto *row = std::get_if<Entry::HotKeyRow>(&entry.row);
        if (row && row->action == action)
            return entry.key;
    }
    return {};
}

void MSettings::setHotKey(HotKeyAction action, const MKHotKey &key)
{
    // Equality ignores the character, so changing only the character stores it but emits nothing.
    const bool differs = !(hotKey(action) == key);
    m_hotKeys[size_t(action)] = key;
    // Registration runs even when the key is unchanged, so setting the same key again retries a
    // refused one.
    registerHotKey(action);
    if (differs)
        emit changed(notificationName(action));
}

// Gives up the action's old combination and registers its stored one.
void MSettings::registerHotKey(HotKeyAction action)
{
    const size_t index = size_t(action);
    const MKHotKey &key = m_hotKeys[index];
    HotKeyCenter &center = Platform::get<HotKeyCenter>();
    // The old id, 0 when none, is handed over and 0 left in its place, so every early return below
    // leaves the action unregistered.
    center.unregisterHotKey(std::exchange(m_registrations[index], 0));
    // The previous refusal is kept only to tell whether the warning below is new.
    const QString refusedBefore = std::exchange(m_refusals[index], QString());
    if (key.isEmpty())
        return;
    // A code beyond MacKeys::KeyCode's range cannot be narrowed for the centre, so it is refused
    // as NoSuchKey without asking it.
    if (key.keyCode() > std::numeric_limits<MacKeys::KeyCode>::max()) {
        m_refusals[index] = refusalReason(HotKeyCenter::Outcome::NoSuchKey);
        qCInfo(lcModel) << "Hot key" << notificationName(action) << "has no key for code" << key.keyCode();
        return;
    }
    // The callback may outlive this instance inside the centre; the guard keeps it quiet then.
    QPointer<QObject> guard(&m_context);
    const HotKeyCenter::Registration registration
        = center.registerHotKey(MacKeys::KeyCode(key.keyCode()), key.modifierFlags(), [this, guard, action] {
              if (guard)
                  hotKeyPressed(action);
          });
    if (registration.registered()) {
        // Only a successful registration stores an id; a refusal leaves the slot at 0.
        m_registrations[index] = registration.id;
        return;
    }
    m_refusals[index] = refusalReason(registration.outcome);
    const QString refused = QStringLiteral("Hot key %1 for %2 was refused: %3")
                                .arg(key.description(), notificationName(action), m_refusals[index]);
    // What another program or the desktop holds is the user's to mend, so it is a warning, given once
    // however often the key is registered again; the program's own keys and a missing display are not.
    if (registration.outcome != HotKeyCenter::Outcome::TakenByAnotherProgram)
        qCInfo(lcModel).noquote() << refused;
    else if (m_refusals[index] != refusedBefore)
        qCWarning(lcModel).noquote() << refused;
}

void MSettings::hotKeyPressed(HotKeyAction action)
{
    // Only the expansion-pairs key does more than post: it copies the selection first.
    if (action == HotKeyAction::ExpansionPairs)
        selectedToExpantionHotKey();
    else
        post(action);
}

void MSettings::post(HotKeyAction action)
{
    // The action's row key is the notification name posted.
    NotificationCenter::defaultCenter().post(notificationName(action));
}

void MSettings::selectedToExpantionHotKey()
{
    // The hot key's own keys are still held for a moment, and while they are
    // the desktop sends every key to us; the copy waits until they are let go.
    QTimer::singleShot(CopyDelayMs, &m_context, [this] { selectedToExpansion(); });
}

void MSettings::selectedToExpansion()
{
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    // The change count taken before the copy lets the poll tell new clipboard content from what
    // was already there.
    const qint64 countBefore = pasteboard.changeCount();
    Platform::get<KeySender>().pressChord(KeySender::Chord::Copy);

    // The copy reaches the clipboard through the front application's event
    // loop; the notification waits for it, or gives up waiting.
    auto *poll = new QTimer(&m_context);
    // Polled every 20 ms; with ClipboardWaitMs of 1000 that is about 50 checks before it posts
    // anyway.
    poll->setInterval(20);
    // Shared so every copy of the lambda reads the same start time.
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, &m_context, [this, poll, waited, countBefore] {
        const bool changed = Platform::get<Pasteboard>().changeCount() != countBefore;
        // Keeps polling while the count is unchanged and time remains; otherwise it finishes
        // either way.
        if (!changed && waited->elapsed() < ClipboardWaitMs)
            return;
        // Stopped and scheduled for deletion, so the notification posts once per copy.
        poll->deleteLater();
        poll->stop();
        post(HotKeyAction::ExpansionPairs);
    });
    poll->start();
}
