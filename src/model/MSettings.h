#pragma once

#include "foundation/OrderedDict.h"
#include "foundation/Result.h"
#include "model/MKHotKey.h"

#include <QObject>
#include <QString>
#include <array>
#include <optional>

// The program's general preferences: list sizes, the screen-edge clips list,
// snippet menu titles, the default trailing delimiter, the backup schedule,
// the expansion sound and the thirteen global hot keys.
//
// Every value is read from the key-value store once, when the instance is
// made; a missing value, or one of the wrong type, takes its default. The
// setters only change the value in memory: saveSettings() writes every key.
// The tray-only choice lives in our own information file, and starting at
// login is the desktop's business (LoginItems).
class MSettings : public QObject
{
    Q_OBJECT

public:
    // The hot keys, in the order they are loaded and registered; each is
    // stored under the name of the notification it posts.
    enum class HotKeyAction {
        ShortcutTab,
        ClipTab,
        NoteTab,
        ScriptTab,
        ReminderTab,
        Emoji,
        PreferenceTab,
        ExpansionPairs,
        CreateNewShortcut,
        AdjustClip,
        CreateNewNote,
        CreateNewScript,
        CreateNewReminder,
    };
    static constexpr int HotKeyCount = 13;

    static inline const QString OpenShortcutTabNotification = QStringLiteral("OpenShortcutTabNotification");
    static inline const QString OpenClipTabNotification = QStringLiteral("OpenClipTabNotification");
    static inline const QString OpenNoteTabNotification = QStringLiteral("OpenNoteTabNotification");
    static inline const QString OpenScriptTabNotification = QStringLiteral("OpenScriptTabNotification");
    static inline const QString OpenReminderTabNotification = QStringLiteral("OpenReminderTabNotification");
    static inline const QString OpenEmojiCharacterViewNotification
        = QStringLiteral("OpenEmojiCharacterViewNotification");
    static inline const QString OpenPreferencesTabNotification
        = QStringLiteral("OpenPreferencesTabNotification");
    static inline const QString AddSnippetFromClipboardNotification
        = QStringLiteral("MKOpenZimroAndAddSnippetFromClipboardNotification");
    static inline const QString CreateNewShortcutNotification
        = QStringLiteral("MKCreateNewShortcutNotification");
    static inline const QString AdjustClipNotification = QStringLiteral("MKAdjustClipNotification");
    static inline const QString CreateNewNotesNotification = QStringLiteral("MKCreateNewNotesNotification");
    static inline const QString CreateNewScriptNotification = QStringLiteral("MKCreateNewScriptNotification");
    static inline const QString CreateNewReminderNotification
        = QStringLiteral("MKCreateNewReminderNotification");

    static inline const QString DockIconKey = QStringLiteral("LSUIElement");
    static inline const QString SysSoundKey = QStringLiteral("SysSound");
    static inline const QString SoundNameKey = QStringLiteral("name");
    static inline const QString SoundVolumeKey = QStringLiteral("volume");
    static constexpr const char *SaveLog = "Key: %s for value: %s";
    // The name changed() gives the unit of clipsSize, which is not stored.
    static inline const QString ClipsBytesKey = QStringLiteral("ClipsBytes");

    // How long the copy of the selection waits after the hot key (so the user
    // lets go of it first) and then at most for the clipboard to change.
    static constexpr int CopyDelayMs = 500;
    static constexpr int ClipboardWaitMs = 1000;

    // The settings, loaded and with every hot key registered at the first call.
    static MSettings &instance();
    // Drops the instance; its hot-key callbacks go quiet. The next use loads again.
    static void resetForTesting();

    // Writes every value to the key-value store, then the tray-only choice
    // to our information file.
    static void saveSettings();
    // Every stored value under its key, in the stored form.
    static OrderedDict allSettings();

    // Whether the program starts at login, asked of the desktop each time.
    static bool isActiveAutoLaunch();
    static Result<void> addAppToLA(bool add);

    // Plays the expansion sound; nothing when none is chosen.
    static void beep();
    // A given name chooses the sound; a volume from 0 to 1 sets the volume,
    // any other leaves it. Nothing is saved.
    static void setSysSoundName(const std::optional<QString> &name, float volume);
    static QString sysSoundName();
    static float sysSoundVolume();

    quint16 clipsSize() const { return m_clipsSize; }
    void setClipsSize(quint16 value) { store(&MSettings::m_clipsSize, value); }
    quint16 clipsdDelayTime() const { return m_clipsdDelayTime; }
    void setClipsdDelayTime(quint16 value) { store(&MSettings::m_clipsdDelayTime, value); }
    quint16 clipsListWidth() const { return m_clipsListWidth; }
    void setClipsListWidth(quint16 value) { store(&MSettings::m_clipsListWidth, value); }
    quint16 clipsLength() const { return m_clipsLength; }
    void setClipsLength(quint16 value) { store(&MSettings::m_clipsLength, value); }
    quint16 reminderLength() const { return m_reminderLength; }
    void setReminderLength(quint16 value) { store(&MSettings::m_reminderLength, value); }
    quint16 clipsDisplayed() const { return m_clipsDisplayed; }
    void setClipsDisplayed(quint16 value) { store(&MSettings::m_clipsDisplayed, value); }
    quint16 clipsListDisplayed() const { return m_clipsListDisplayed; }
    void setClipsListDisplayed(quint16 value) { store(&MSettings::m_clipsListDisplayed, value); }
    quint16 noClipsManager() const { return m_noClipsManager; }
    void setNoClipsManager(quint16 value) { store(&MSettings::m_noClipsManager, value); }
    quint16 reminderDisplayed() const { return m_reminderDisplayed; }
    void setReminderDisplayed(quint16 value) { store(&MSettings::m_reminderDisplayed, value); }

    bool isInsertSpace() const { return m_isInsertSpace; }
    // The InsertSpace setting a shortcut made now starts from: the loaded value, or its default while no
    // settings are loaded. It never loads them, so that making a node touches no store or hot key.
    static bool insertSpaceForNewShortcuts();
    void setIsInsertSpace(bool value) { store(&MSettings::m_isInsertSpace, value); }
    bool isShowNameCheck() const { return m_isShowNameCheck; }
    void setIsShowNameCheck(bool value) { store(&MSettings::m_isShowNameCheck, value); }
    bool isShowShortcutCheck() const { return m_isShowShortcutCheck; }
    void setIsShowShortcutCheck(bool value) { store(&MSettings::m_isShowShortcutCheck, value); }
    bool isShowExpansionCheck() const { return m_isShowExpansionCheck; }
    void setIsShowExpansionCheck(bool value) { store(&MSettings::m_isShowExpansionCheck, value); }
    bool isShowatStart() const { return m_isShowatStart; }
    void setIsShowatStart(bool value) { store(&MSettings::m_isShowatStart, value); }
    bool isFirstLaunch() const { return m_isFirstLaunch; }
    void setIsFirstLaunch(bool value) { store(&MSettings::m_isFirstLaunch, value); }
    bool isColorIcon() const { return m_isColorIcon; }
    void setIsColorIcon(bool value) { store(&MSettings::m_isColorIcon, value); }
    // True: the program shows in the task bar, not only in the tray; takes effect at the next start.
    bool isActiveDockIcon() const { return m_isActiveDockIcon; }
    void setIsActiveDockIcon(bool value) { store(&MSettings::m_isActiveDockIcon, value); }
    bool isOldDictFind() const { return m_isOldDictFind; }
    void setIsOldDictFind(bool value) { store(&MSettings::m_isOldDictFind, value); }
    bool allowsClipsDuplicate() const { return m_allowsClipsDuplicate; }
    void setAllowsClipsDuplicate(bool value) { store(&MSettings::m_allowsClipsDuplicate, value); }
    bool clipsCountStatus() const { return m_clipsCountStatus; }
    void setClipsCountStatus(bool value) { store(&MSettings::m_clipsCountStatus, value); }
    bool clipsListStatus() const { return m_clipsListStatus; }
    void setClipsListStatus(bool value) { store(&MSettings::m_clipsListStatus, value); }
    bool clipsListTop() const { return m_clipsListTop; }
    void setClipsListTop(bool value) { store(&MSettings::m_clipsListTop, value); }
    bool clipsListBottom() const { return m_clipsListBottom; }
    void setClipsListBottom(bool value) { store(&MSettings::m_clipsListBottom, value); }
    bool clipsListLeft() const { return m_clipsListLeft; }
    void setClipsListLeft(bool value) { store(&MSettings::m_clipsListLeft, value); }
    bool clipsListRight() const { return m_clipsListRight; }
    void setClipsListRight(bool value) { store(&MSettings::m_clipsListRight, value); }
    bool bOff() const { return m_bOff; }
    void setBOff(bool value) { store(&MSettings::m_bOff, value); }
    bool bManual() const { return m_bManual; }
    void setBManual(bool value) { store(&MSettings::m_bManual, value); }
    bool bDaily() const { return m_bDaily; }
    void setBDaily(bool value) { store(&MSettings::m_bDaily, value); }
    bool bWeekly() const { return m_bWeekly; }
    void setBWeekly(bool value) { store(&MSettings::m_bWeekly, value); }
    bool bMonthly() const { return m_bMonthly; }
    void setBMonthly(bool value) { store(&MSettings::m_bMonthly, value); }
    bool bcloudBack() const { return m_bcloudBack; }
    void setBcloudBack(bool value) { store(&MSettings::m_bcloudBack, value); }
    bool bgoogleBack() const { return m_bgoogleBack; }
    void setBgoogleBack(bool value) { store(&MSettings::m_bgoogleBack, value); }
    bool bdropboxBack() const { return m_bdropboxBack; }
    void setBdropboxBack(bool value) { store(&MSettings::m_bdropboxBack, value); }
    bool bgeneralBack() const { return m_bgeneralBack; }
    void setBgeneralBack(bool value) { store(&MSettings::m_bgeneralBack, value); }
    bool bshortcutBack() const { return m_bshortcutBack; }
    void setBshortcutBack(bool value) { store(&MSettings::m_bshortcutBack, value); }
    bool bcnsBack() const { return m_bcnsBack; }
    void setBcnsBack(bool value) { store(&MSettings::m_bcnsBack, value); }
    bool blocalBack() const { return m_blocalBack; }
    void setBlocalBack(bool value) { store(&MSettings::m_blocalBack, value); }

    // The unit of clipsSize ("Bytes", "KB" or "MB"); kept in memory only, empty until set.
    const QString &clipsBytes() const { return m_clipsBytes; }
    void setClipsBytes(const QString &value);

    // The hot keys. A setter stores the key, gives up the action's old
    // combination and registers the new one unless the key is empty; a
    // combination that is taken stays stored but does nothing.
    const MKHotKey &hotKey(HotKeyAction action) const;
    void setHotKey(HotKeyAction action, const MKHotKey &hotKey);
    // Why the action's key could not be made a hot key (the desktop or another program holds it); empty
    // while it works or is not set.
    QString hotKeyRefusal(HotKeyAction action) const { return m_refusals[size_t(action)]; }
    static QString notificationName(HotKeyAction action);

    const MKHotKey &shortcutTabHotKey() const { return hotKey(HotKeyAction::ShortcutTab); }
    void setShortcutTabHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::ShortcutTab, key); }
    const MKHotKey &clipTabHotKey() const { return hotKey(HotKeyAction::ClipTab); }
    void setClipTabHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::ClipTab, key); }
    const MKHotKey &noteTabHotKey() const { return hotKey(HotKeyAction::NoteTab); }
    void setNoteTabHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::NoteTab, key); }
    const MKHotKey &scriptTabHotKey() const { return hotKey(HotKeyAction::ScriptTab); }
    void setScriptTabHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::ScriptTab, key); }
    const MKHotKey &reminderTabHotKey() const { return hotKey(HotKeyAction::ReminderTab); }
    void setReminderTabHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::ReminderTab, key); }
    const MKHotKey &emojiHotKey() const { return hotKey(HotKeyAction::Emoji); }
    void setEmojiHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::Emoji, key); }
    const MKHotKey &preferenceTabHotKey() const { return hotKey(HotKeyAction::PreferenceTab); }
    void setPreferenceTabHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::PreferenceTab, key); }
    const MKHotKey &expansionPairsHotKey() const { return hotKey(HotKeyAction::ExpansionPairs); }
    void setExpansionPairsHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::ExpansionPairs, key); }
    const MKHotKey &shortcutHotKey() const { return hotKey(HotKeyAction::CreateNewShortcut); }
    void setCreateNewShortcutHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::CreateNewShortcut, key); }
    const MKHotKey &clipHotKey() const { return hotKey(HotKeyAction::AdjustClip); }
    void setAdjustClipHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::AdjustClip, key); }
    const MKHotKey &noteHotKey() const { return hotKey(HotKeyAction::CreateNewNote); }
    void setCreateNewNoteHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::CreateNewNote, key); }
    const MKHotKey &scriptHotKey() const { return hotKey(HotKeyAction::CreateNewScript); }
    void setCreateNewScriptHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::CreateNewScript, key); }
    const MKHotKey &reminderHotKey() const { return hotKey(HotKeyAction::CreateNewReminder); }
    void setCreateNewReminderHotKey(const MKHotKey &key) { setHotKey(HotKeyAction::CreateNewReminder, key); }

    // What a press of each hot key does: post its notification.
    void openShortcutTab() { post(HotKeyAction::ShortcutTab); }
    void openClipTab() { post(HotKeyAction::ClipTab); }
    void openNoteTab() { post(HotKeyAction::NoteTab); }
    void openScriptTab() { post(HotKeyAction::ScriptTab); }
    void openReminderTab() { post(HotKeyAction::ReminderTab); }
    void openEmojiCharacterView() { post(HotKeyAction::Emoji); }
    void openPreferencesTab() { post(HotKeyAction::PreferenceTab); }
    void createNewShortcut() { post(HotKeyAction::CreateNewShortcut); }
    void AdjustClip() { post(HotKeyAction::AdjustClip); }
    void createNewNote() { post(HotKeyAction::CreateNewNote); }
    void createNewScript() { post(HotKeyAction::CreateNewScript); }
    void createNewReminder() { post(HotKeyAction::CreateNewReminder); }
    // Copies the selection of the front application and posts its
    // notification once the clipboard has changed, or after
    // ClipboardWaitMs when it does not.
    void selectedToExpantionHotKey();
    // Calls the action of the hot key.
    void hotKeyPressed(HotKeyAction action);

    MSettings(const MSettings &) = delete;
    MSettings &operator=(const MSettings &) = delete;
    ~MSettings() override;

signals:
    // A value changed through a setter; the key is the one it is stored
    // under (the hot keys' notification names, "SysSound", "LSUIElement").
    void changed(const QString &key);

private:
    struct Entry;
    // The expansion sound, its file found once when it is chosen: the
    // expansion itself never looks through the sound folders.
    struct Sound
    {
        QString name;
        QString file;
        float volume = 1;
    };

    friend class ModelObjects;
    MSettings();
    static const std::vector<Entry> &entries();

    void load();
    void loadSound(const QVariant &stored);
    // Keeps a value of the table and announces it when it differs.
    template<class T> void store(T MSettings::*member, T value)
    {
        if (this->*member == value)
            return;
        this->*member = value;
        emit changed(keyOf(member));
    }
    static QString keyOf(quint16 MSettings::*member);
    static QString keyOf(bool MSettings::*member);
    void registerHotKey(HotKeyAction action);
    void post(HotKeyAction action);
    void selectedToExpansion();
    // The sound object of the name; absent for the empty name or one no sound has.
    static std::optional<Sound> namedSound(const QString &name);

    std::array<MKHotKey, HotKeyCount> m_hotKeys;
    std::array<quint64, HotKeyCount> m_registrations {}; // hot-key centre ids, 0 when not registered
    std::array<QString, HotKeyCount> m_refusals;
    quint16 m_clipsSize = 0;
    quint16 m_clipsdDelayTime = 0;
    quint16 m_clipsListWidth = 0;
    quint16 m_clipsLength = 0;
    quint16 m_reminderLength = 0;
    quint16 m_clipsDisplayed = 0;
    quint16 m_clipsListDisplayed = 0;
    quint16 m_noClipsManager = 0;
    quint16 m_reminderDisplayed = 0;
    static constexpr bool InsertSpaceDefault = true;
    bool m_isInsertSpace = false;
    bool m_isShowNameCheck = false;
    bool m_isShowShortcutCheck = false;
    bool m_isShowExpansionCheck = false;
    bool m_isShowatStart = false;
    bool m_isFirstLaunch = false;
    bool m_isColorIcon = false;
    bool m_isActiveDockIcon = false;
    bool m_isOldDictFind = false;
    bool m_allowsClipsDuplicate = false;
    bool m_clipsCountStatus = false;
    bool m_clipsListStatus = false;
    bool m_clipsListTop = false;
    bool m_clipsListBottom = false;
    bool m_clipsListLeft = false;
    bool m_clipsListRight = false;
    bool m_bOff = false;
    bool m_bManual = false;
    bool m_bDaily = false;
    bool m_bWeekly = false;
    bool m_bMonthly = false;
    bool m_bcloudBack = false;
    bool m_bgoogleBack = false;
    bool m_bdropboxBack = false;
    bool m_bgeneralBack = false;
    bool m_bshortcutBack = false;
    bool m_bcnsBack = false;
    bool m_blocalBack = false;
    QString m_sysSoundName;
    float m_sysSoundVolume = 1;
    std::optional<Sound> m_ssBeep;
    QString m_clipsBytes;
    // Owns the hot-key callbacks' guard and the pending timers of the copy,
    // so none of them outlives the instance.
    QObject m_context;
};
