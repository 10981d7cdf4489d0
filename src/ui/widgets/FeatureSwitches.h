#pragma once

#include "ui/widgets/FeatureSwitch.h"

#include <QObject>
#include <QPointer>
#include <array>

// The two on/off switches of each feature that can be switched off: one in
// the feature's settings pane, one on the feature's own tab. A click on
// either stores the feature's state in IOSMenuSettingsHolder (inverted: the
// holder keeps "off" flags) and sets its twin alike; the status menu follows
// the stored flag. A flag stored anywhere else (the status menu's own toggles)
// sets both switches through update(), which stores nothing.
class FeatureSwitches : public QObject
{
    Q_OBJECT

public:
    enum Feature { Shortcuts, Clips, Notes, Scripts, Reminders };
    static constexpr int FeatureCount = 5;

    explicit FeatureSwitches(QObject *parent = nullptr);

    // A switch for the feature's own tab, named so adoptTabSwitches() finds it.
    static FeatureSwitch *makeTabSwitch(Feature feature);
    // Whether the feature is on, as the holder stores it.
    static bool isOn(Feature feature);
    // The title of the feature's two switches: "Notes on".
    static QString switchTitle(Feature feature);
    // Takes into the pairs the tab switches that the window holds.
    void adoptTabSwitches(const QWidget *window);

    // Takes the switch into the pair; it shows the feature's state at once.
    void setPaneSwitch(Feature feature, FeatureSwitch *button);
    void setTabSwitch(Feature feature, FeatureSwitch *button);
    FeatureSwitch *paneSwitch(Feature feature) const { return m_pairs[feature].pane; }
    FeatureSwitch *tabSwitch(Feature feature) const { return m_pairs[feature].tab; }

    // `off` is the holder's flag as just stored: true means the feature is off.
    void updateShortcutSwitches(bool off) { update(Shortcuts, off); }
    void updateClipSwitches(bool off) { update(Clips, off); }
    void updateNotesSwitches(bool off) { update(Notes, off); }
    void updateScriptSwitches(bool off) { update(Scripts, off); }
    void updateReminderSwitches(bool off) { update(Reminders, off); }
    void update(Feature feature, bool off);

private:
    struct Pair
    {
        QPointer<FeatureSwitch> pane;
        QPointer<FeatureSwitch> tab;
    };

    void adopt(Feature feature, FeatureSwitch *button);
    void switchChanged(Feature feature, FeatureSwitch *acted);

    std::array<Pair, FeatureCount> m_pairs;
};
