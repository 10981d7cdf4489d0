#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

class ColorWell;
class Engine;
class QCheckBox;
class QSlider;
class SegmentedControl;

// The Selection Popup pane: whether the popup opens beside selected text at
// all, the colours, size and opacity of its buttons, which actions it offers,
// and a preview of it as set, made again at every change, with the items the
// engine offers for a sample text. Every value lives
// in IOSMenuSettingsHolder, which stores it at once.
class SelectionPopupPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ActionCount = 8;
    // The order in which the ticked actions are stored, and so shown in the popup.
    static constexpr std::array<int, ActionCount> StoredOrder { 0, 3, 2, 1, 4, 5, 6, 7 };

    explicit SelectionPopupPane(Engine &engine, QWidget *parent = nullptr);

    // The box of the action number (0 copy, cut and paste; 1 speak; 2 shortcut; 3 note; 4 script;
    // 5 Twitter; 6 Facebook; 7 reminder).
    QCheckBox *actionBox(int action) const { return m_actionBoxes[action]; }

    // Writes every control's value to the holder and makes the preview again.
    void settingsChanged();

private:
    void addLook(class QFormLayout *form);
    void addActions(class QFormLayout *form);
    void fill();
    void makePreview();

    SegmentedControl *m_menuIsActiveControl = nullptr;
    ColorWell *m_buttonColorWell = nullptr;
    ColorWell *m_textColorWell = nullptr;
    SegmentedControl *m_butonSizeControl = nullptr;
    QSlider *m_opacitySlider = nullptr;
    std::array<QCheckBox *, ActionCount> m_actionBoxes {};
    Engine &m_engine;
    // Holds the row of buttons that shows the popup as set.
    QWidget *m_previewArea = nullptr;
    QPointer<QWidget> m_preview;
};
