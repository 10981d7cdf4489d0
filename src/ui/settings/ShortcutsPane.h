#pragma once

#include "ui/settings/FeaturePane.h"

// The Shortcuts pane: the shortcuts switch and what the snippet menus' titles show.
class ShortcutsPane : public FeaturePane
{
    Q_OBJECT

public:
    explicit ShortcutsPane(FeatureSwitches &switches, QWidget *parent = nullptr);
};
