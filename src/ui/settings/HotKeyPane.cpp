#include "HotKeyPane.h"

#include "engine/Engine.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

using Action = MSettings::HotKeyAction;

struct HotKeyRow
{
    const char *title;
    Action action;
    // The number the engine's recorder knows the hot key by. The character
    // palette's key has one the recorder does not know: pressing its button
    // records nothing and the key stays as it is.
    int tag;
};

constexpr std::array<HotKeyRow, HotKeyPane::RowCount> Rows { {
    { QT_TRANSLATE_NOOP("HotKeyPane", "View Shortcut"), Action::ShortcutTab, 1 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "View Clip"), Action::ClipTab, 2 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "View Note"), Action::NoteTab, 3 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "View Script"), Action::ScriptTab, 4 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "View Reminder"), Action::ReminderTab, 5 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "View Preferences"), Action::PreferenceTab, 6 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "Selection as Shortcut"), Action::ExpansionPairs, 7 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "Create New Shortcut"), Action::CreateNewShortcut, 8 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "Move Clip to Top"), Action::AdjustClip, 9 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "Create New Note"), Action::CreateNewNote, 10 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "Create New Script"), Action::CreateNewScript, 11 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "Create New Reminder"), Action::CreateNewReminder, 12 },
    { QT_TRANSLATE_NOOP("HotKeyPane", "Open Emoji Selector"), Action::Emoji, 13 },
} };

} // namespace

HotKeyPane::HotKeyPane(Engine &engine, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
{
    auto *grid = new QGridLayout(this);
    for (int row = 0; row < RowCount; ++row) {
        const QString title = tr(Rows[row].title);
        auto *button = new QPushButton;
        button->setAccessibleName(title);
        button->setProperty("tag", Rows[row].tag);
        connect(button, &QPushButton::clicked, this, [this, button] { changeHotKey(button); });
        auto *label = new QLabel(title);
        label->setBuddy(button);
        auto *refusal = new QLabel;
        refusal->setObjectName(QStringLiteral("hotKeyRefusal%1").arg(row));
        refusal->setWordWrap(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(button, row, 1);
        grid->addWidget(refusal, row, 2);
        m_buttons[row] = button;
        m_refusals[row] = refusal;
    }
    grid->setRowStretch(RowCount, 1);
    grid->setColumnStretch(2, 1);
    reloadAllData();
}

int HotKeyPane::tag(int row)
{
    return Rows[row].tag;
}

void HotKeyPane::reloadAllData()
{
    const MSettings &settings = MSettings::instance();
    for (int row = 0; row < RowCount; ++row) {
        m_buttons[row]->setText(settings.hotKey(Rows[row].action).description());
        showRefusal(row, settings.hotKeyRefusal(Rows[row].action));
    }
}

// A key the desktop or another program holds does nothing when pressed; the row says so and why.
void HotKeyPane::showRefusal(int row, const QString &reason)
{
    const QString text = reason.isEmpty() ? QString() : tr("Not available: %1").arg(reason);
    m_refusals[row]->setText(text);
    m_refusals[row]->setVisible(!text.isEmpty());
    m_buttons[row]->setAccessibleDescription(text);
}

void HotKeyPane::changeHotKey(QPushButton *sender)
{
    // A button still asking for a key from an earlier press gets its key back.
    reloadAllData();
    sender->setText(PressNewHotKey);
    m_engine.recordHotKey(sender->property("tag").toInt());
}
