#pragma once

#include "settings/FeaturePane.h"

class QCheckBox;

// The Shortcuts pane: the shortcuts switch and what the snippet menus' titles show.
class ShortcutsPane : public FeaturePane
{
    Q_OBJECT

public:
    explicit ShortcutsPane(FeatureSwitches &switches, QWidget *parent = nullptr);

    QCheckBox *showNameCheck() const { return m_showNameCheck; }
    QCheckBox *showShortcutCheck() const { return m_showShortcutCheck; }
    QCheckBox *showExpansionCheck() const { return m_showExpansionCheck; }

private:
    QCheckBox *m_showNameCheck;
    QCheckBox *m_showShortcutCheck;
    QCheckBox *m_showExpansionCheck;
};
