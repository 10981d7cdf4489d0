/*
 * Binds each feature's pane and tab switches to the holder's off flag through a table of holder
 * member functions indexed by Feature. A user's click stores the inverted state and sets the twin;
 * a change the holder signals sets both switches and stores nothing.
 */
#include "FeatureSwitches.h"

#include "model/IOSMenuSettingsHolder.h"
#include "ui/widgets/FeatureSwitch.h"

namespace {

using Holder = IOSMenuSettingsHolder;

// What each feature's switches reach: the holder's "off" flag.
struct FeatureRow
{
    const char *title;
    const char *tabSwitchName;
    bool (Holder::*isOff)() const;
    void (Holder::*setOff)(bool);
};

// Rows follow the Feature enum's order, as every lookup indexes by its value; titles are only
// marked here and translated in switchTitle().
constexpr std::array<FeatureRow, FeatureSwitches::FeatureCount> Rows { {
    { QT_TRANSLATE_NOOP("FeatureSwitches", "Shortcuts on"), "shortcutActiveTab", &Holder::isShortcutActive,
        &Holder::setIsShortcutActive },
    { QT_TRANSLATE_NOOP("FeatureSwitches", "Clips on"), "clipActiveTab", &Holder::isClipActive,
        &Holder::setIsClipActive },
    { QT_TRANSLATE_NOOP("FeatureSwitches", "Notes on"), "noteActiveTab", &Holder::isNotesActive,
        &Holder::setIsNotesActive },
    { QT_TRANSLATE_NOOP("FeatureSwitches", "Scripts on"), "scriptActiveTab", &Holder::isScriptActive,
        &Holder::setIsScriptActive },
    { QT_TRANSLATE_NOOP("FeatureSwitches", "Reminders on"), "reminderActiveTab", &Holder::isReminderActive,
        &Holder::setIsReminderActive },
} };

// A switch never set, or deleted, is a null QPointer and is skipped; setChecked emits no clicked,
// so nothing is stored.
void show(FeatureSwitch *button, bool on)
{
    if (button)
        button->setChecked(on);
}

} // namespace

FeatureSwitches::FeatureSwitches(QObject *parent)
    : QObject(parent)
{
    // The status menu's toggles store a feature's flag themselves; both switches follow any stored change.
    IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
    // Every feature's pair is reset from its stored flag on any holder change, not only the one
    // that changed.
    connect(&holder, &IOSMenuSettingsHolder::changed, this, [this, &holder] {
        for (int feature = 0; feature < FeatureCount; ++feature)
            update(Feature(feature), (holder.*Rows[feature].isOff)());
    });
}

FeatureSwitch *FeatureSwitches::makeTabSwitch(Feature feature)
{
    auto *button = new FeatureSwitch(switchTitle(feature));
    // This object name is what adoptTabSwitches() searches the window for.
    button->setObjectName(QString::fromLatin1(Rows[feature].tabSwitchName));
    return button;
}

bool FeatureSwitches::isOn(Feature feature)
{
    return !(IOSMenuSettingsHolder::commonHolder().*Rows[feature].isOff)();
}

QString FeatureSwitches::switchTitle(Feature feature)
{
    return tr(Rows[feature].title);
}

void FeatureSwitches::adoptTabSwitches(const QWidget *window)
{
    for (int feature = 0; feature < FeatureCount; ++feature) {
        const QString name = QString::fromLatin1(Rows[feature].tabSwitchName);
        // A feature whose switch the window lacks keeps its current tab slot.
        if (auto *button = window->findChild<FeatureSwitch *>(name))
            setTabSwitch(Feature(feature), button);
    }
}

void FeatureSwitches::setPaneSwitch(Feature feature, FeatureSwitch *button)
{
    m_pairs[feature].pane = button;
    adopt(feature, button);
}

void FeatureSwitches::setTabSwitch(Feature feature, FeatureSwitch *button)
{
    m_pairs[feature].tab = button;
    adopt(feature, button);
}

void FeatureSwitches::adopt(Feature feature, FeatureSwitch *button)
{
    // The switch shows the stored state before any click.
    button->setChecked(isOn(feature));
    // Only the user's clicks act: a switch set from here or by its twin stores nothing.
    connect(
        button, &FeatureSwitch::clicked, this, [this, feature, button] { switchChanged(feature, button); });
}

void FeatureSwitches::switchChanged(Feature feature, FeatureSwitch *acted)
{
    const bool on = acted->isChecked();
    (IOSMenuSettingsHolder::commonHolder().*Rows[feature].setOff)(!on);
    const Pair &pair = m_pairs[feature];
    // Only the twin is set; the clicked switch already shows its new state.
    show(acted == pair.pane ? pair.tab : pair.pane, on);
}

void FeatureSwitches::update(Feature feature, bool off)
{
    show(m_pairs[feature].pane, !off);
    show(m_pairs[feature].tab, !off);
}
