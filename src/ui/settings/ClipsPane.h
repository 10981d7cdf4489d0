#pragma once

#include "ui/settings/FeaturePane.h"

#include <array>

class FeatureSwitch;
class NumberField;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The Clips pane: the clips switch, the sizes and counts of the clip lists,
// the screen-edge clips list (on/off, edge, width, length, delay), whether a
// new clip equal to an older one replaces it, and the clip count beside the
// tray icon. Every number is stored at each keystroke.
class ClipsPane : public FeaturePane
{
    Q_OBJECT

public:
    // The number fields, by the tags that tell them apart.
    enum Field {
        SizeField = 101,
        LengthField,
        DisplayedField,
        ListWidthField,
        ListDisplayedField,
        ListDelayField,
        ManagerField,
    };
    enum Edge { Top, Bottom, Left, Right };
    static inline const QStringList Units
        = { QStringLiteral("Bytes"), QStringLiteral("KB"), QStringLiteral("MB") };
    // The unit chosen at every start; the choice is not stored.
    static constexpr int StartUnit = 2;
    // Sets the unit the clip size check reads to the start unit; the pane then shows the unit as set.
    static void chooseStartUnit();

    explicit ClipsPane(FeatureSwitches &switches, QWidget *parent = nullptr);

    NumberField *field(Field tag) const;
    QRadioButton *edgeButton(Edge edge) const { return m_edgeButtons[edge]; }

private:
    void addFields();
    void addListRows();
    void fieldEdited(Field tag);
    void clipsCountBtnClicked();
    void edgeClicked();

    std::array<NumberField *, 7> m_fields {};
    QComboBox *m_bytesofClips;
    FeatureSwitch *m_clipsListSwitch;
    QCheckBox *m_eliminateDuplicateCheck;
    QCheckBox *m_clipsCountBtn;
    std::array<QRadioButton *, 4> m_edgeButtons {};
};
