#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>

// The feature switches, the look of the selection popup's buttons and three
// remembered states of the settings tab, all in the key-value store.
//
// The switches read true when their feature is OFF: isShortcutActive() true
// means shortcuts are switched off. Values are read once, when the holder is
// made (missing or mistyped ones take their defaults, and every key is then
// written back); each setter writes its key at once, and announces a value
// that differs from the one before.
class IOSMenuSettingsHolder : public QObject
{
    Q_OBJECT

public:
    static inline const QString ButtonColorKey = QStringLiteral("IOSMenuSettingsButtonColor");
    static inline const QString ButtonSizeKey = QStringLiteral("IOSMenuSettingsButtonSize");
    static inline const QString ButtonOpacityKey = QStringLiteral("IOSMenuSettingsButtonOpacity");
    static inline const QString ButtonTextColorKey = QStringLiteral("IOSMenuSettingsButtonTextColor");
    static inline const QString IsActiveKey = QStringLiteral("IOSMenuSettingsIsActive");
    static inline const QString IsClipActiveKey = QStringLiteral("IOSMenuSettingsIsClipActive");
    static inline const QString IsBackupKey = QStringLiteral("IOSMenuSettingsIsBackup");
    static inline const QString IsNotesActiveKey = QStringLiteral("IOSMenuSettingsIsNotesActive");
    static inline const QString IsScriptActiveKey = QStringLiteral("IOSMenuSettingsIsScriptActive");
    static inline const QString IsShortCutActiveKey = QStringLiteral("IOSMenuSettingsIsShortCutActive");
    static inline const QString IsReminderActiveKey = QStringLiteral("IOSMenuSettingsIsReminderActive");
    static inline const QString ActionsAvailableKey = QStringLiteral("IOSMenuSettingsActionsAvailable");
    static inline const QString GeneralLocCloudKey = QStringLiteral("IOSGeneralLocCloud");
    static inline const QString ShortCutLocCloudKey = QStringLiteral("IOSShortCutLocCloud");
    static inline const QString StringLocCloudKey = QStringLiteral("IOSStringLocCloud");
    // Colours are archived as objects of this class, with these fields (0 to 1).
    static inline const QString ColorClass = QStringLiteral("TallowfenColor");
    static inline const QString RedField = QStringLiteral("red");
    static inline const QString GreenField = QStringLiteral("green");
    static inline const QString BlueField = QStringLiteral("blue");
    static inline const QString AlphaField = QStringLiteral("alpha");

    static IOSMenuSettingsHolder &commonHolder();
    // Drops the holder; the next use reads the store again.
    static void resetForTesting();

    const QColor &buttonColor() const { return m_buttonColor; }
    // An invalid colour is ignored: nothing changes, nothing is written.
    void setButtonColor(const QColor &color);
    int buttonSizeType() const { return m_buttonSizeType; }
    void setButtonSizeType(int type);
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity);
    const QColor &textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

    bool isMenuActive() const { return m_isMenuActive; }
    void setIsMenuActive(bool off) { setSwitch(&IOSMenuSettingsHolder::m_isMenuActive, IsActiveKey, off); }
    bool isClipActive() const { return m_isClipActive; }
    void setIsClipActive(bool off)
    {
        setSwitch(&IOSMenuSettingsHolder::m_isClipActive, IsClipActiveKey, off);
    }
    bool isBackupActive() const { return m_isBackupActive; }
    void setIsBackupActive(bool off)
    {
        setSwitch(&IOSMenuSettingsHolder::m_isBackupActive, IsBackupKey, off);
    }
    bool isNotesActive() const { return m_isNotesActive; }
    void setIsNotesActive(bool off)
    {
        setSwitch(&IOSMenuSettingsHolder::m_isNotesActive, IsNotesActiveKey, off);
    }
    bool isScriptActive() const { return m_isScriptActive; }
    void setIsScriptActive(bool off)
    {
        setSwitch(&IOSMenuSettingsHolder::m_isScriptActive, IsScriptActiveKey, off);
    }
    bool isShortcutActive() const { return m_isShortcutActive; }
    void setIsShortcutActive(bool off)
    {
        setSwitch(&IOSMenuSettingsHolder::m_isShortcutActive, IsShortCutActiveKey, off);
    }
    bool isReminderActive() const { return m_isReminderActive; }
    void setIsReminderActive(bool off)
    {
        setSwitch(&IOSMenuSettingsHolder::m_isReminderActive, IsReminderActiveKey, off);
    }
    // The switches read the right way round: true while the feature is on.
    bool shortcutsEnabled() const { return !m_isShortcutActive; }
    bool clipsEnabled() const { return !m_isClipActive; }
    bool notesEnabled() const { return !m_isNotesActive; }
    bool scriptsEnabled() const { return !m_isScriptActive; }
    bool remindersEnabled() const { return !m_isReminderActive; }

    // The popup's action numbers in the order it shows them.
    const QList<int> &actionsAvailable() const { return m_actionsAvailable; }
    void setActionsAvailable(const QList<int> &actions);
    bool GeneralLocCloud() const { return m_generalLocCloud; }
    void setGeneralLocCloud(bool value)
    {
        setSwitch(&IOSMenuSettingsHolder::m_generalLocCloud, GeneralLocCloudKey, value);
    }
    bool ShortCutLocCloud() const { return m_shortCutLocCloud; }
    void setShortCutLocCloud(bool value)
    {
        setSwitch(&IOSMenuSettingsHolder::m_shortCutLocCloud, ShortCutLocCloudKey, value);
    }
    bool StringLocCloud() const { return m_stringLocCloud; }
    void setStringLocCloud(bool value)
    {
        setSwitch(&IOSMenuSettingsHolder::m_stringLocCloud, StringLocCloudKey, value);
    }

    // The button colour with the opacity as its alpha.
    QColor trueButtonColor() const;

    // A popup button of the size type holding the text: the text's width in
    // the button font plus a margin, by a fixed height.
    static QSizeF buttonSizeForType(int sizeType, const QString &text);
    // 10, 14 or 17 points for the types 0, 1 and 2; 0 for any other.
    static int fontSizeForType(int sizeType);

    IOSMenuSettingsHolder(const IOSMenuSettingsHolder &) = delete;
    IOSMenuSettingsHolder &operator=(const IOSMenuSettingsHolder &) = delete;
    ~IOSMenuSettingsHolder() override = default;

signals:
    // A value changed through a setter; the key is the one it is stored under.
    void changed(const QString &key);

private:
    friend class ModelObjects;
    IOSMenuSettingsHolder();
    void load();
    void setSwitch(bool IOSMenuSettingsHolder::*member, const QString &key, bool value);
    void setColor(QColor IOSMenuSettingsHolder::*member, const QString &key, const QColor &color);
    static void write(const QString &key, const QVariant &value);
    // Keeps the value and tells observers when it differs from the one before.
    template<class T> void keep(T IOSMenuSettingsHolder::*member, const QString &key, const T &value)
    {
        if (this->*member == value)
            return;
        this->*member = value;
        emit changed(key);
    }

    QColor m_buttonColor;
    int m_buttonSizeType = 0;
    float m_opacity = 1;
    QColor m_textColor;
    bool m_isMenuActive = true;
    bool m_isClipActive = false;
    bool m_isBackupActive = true;
    bool m_isNotesActive = true;
    bool m_isScriptActive = true;
    bool m_isShortcutActive = false;
    bool m_isReminderActive = true;
    QList<int> m_actionsAvailable;
    bool m_generalLocCloud = true;
    bool m_shortCutLocCloud = true;
    bool m_stringLocCloud = true;
};
