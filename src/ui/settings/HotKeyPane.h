#pragma once

#include "model/MSettings.h"

#include <QWidget>
#include <array>

class Engine;
class QLabel;
class QPushButton;

// The Hot Keys pane: the thirteen global hot keys, each a label saying what
// it does beside a button showing its key. Pressing a button has the engine
// record the next key pressed anywhere as that hot key; the button shows the
// new key once the engine announces it (reloadAllData()). A key that could
// not be made a hot key is marked with the reason beside its button.
class HotKeyPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowCount = MSettings::HotKeyCount;
    static inline const QString PressNewHotKey = QStringLiteral("Press New Hot Key");

    explicit HotKeyPane(Engine &engine, QWidget *parent = nullptr);

    // The button of a row, in the order of the labels; its tag is the row's recording number.
    QPushButton *button(int row) const { return m_buttons[row]; }
    static int tag(int row);
    // Every button shows its hot key's text again.
    void reloadAllData();
    // Starts the recording of the button's hot key.
    void changeHotKey(QPushButton *sender);

private:
    void showRefusal(int row, const QString &reason);

    Engine &m_engine;
    std::array<QPushButton *, RowCount> m_buttons {};
    std::array<QLabel *, RowCount> m_refusals {};
};
