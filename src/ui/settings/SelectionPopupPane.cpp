/*
 * Builds the selection popup pane: the look controls (on/off, two colours, button size, opacity),
 * a grid of action boxes, and a preview area below them. fill copies the common
 * IOSMenuSettingsHolder into the controls once. After that, any control change calls
 * settingsChanged, which writes every control back to the holder, not just the one that changed.
 * It then rebuilds the preview through the engine.
 */
#include "SelectionPopupPane.h"

#include "engine/Engine.h"
#include "model/IOSMenuSettingsHolder.h"
#include "ui/settings/NamedControl.h"
#include "ui/widgets/ColorWell.h"
#include "ui/widgets/IOSMenuButton.h"
#include "ui/widgets/SegmentedControl.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The opacity slider runs from 0 to 100, and the holder's opacity is the slider value divided by
// this; 75 stands for 0.75.
constexpr int OpacitySteps = 100;

// The titles of the action boxes, by action number.
const std::array<const char *, SelectionPopupPane::ActionCount> ActionTitles { {
    QT_TRANSLATE_NOOP("SelectionPopupPane", "Copy, Cut and Paste"),
    QT_TRANSLATE_NOOP("SelectionPopupPane", "Speak"),
    QT_TRANSLATE_NOOP("SelectionPopupPane", "Add to Shortcuts"),
    QT_TRANSLATE_NOOP("SelectionPopupPane", "Add to Notes"),
    QT_TRANSLATE_NOOP("SelectionPopupPane", "Add to Scripts"),
    QT_TRANSLATE_NOOP("SelectionPopupPane", "Tweet"),
    QT_TRANSLATE_NOOP("SelectionPopupPane", "Facebook"),
    QT_TRANSLATE_NOOP("SelectionPopupPane", "Add to Reminders"),
} };

} // namespace

SelectionPopupPane::SelectionPopupPane(Engine &engine, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    addLook(form);
    layout->addLayout(form);
    auto *actions = new QFormLayout;
    addActions(actions);
    layout->addLayout(actions);
    // The preview area is made before makePreview runs, because makePreview parents each preview
    // to it.
    m_previewArea = new QWidget;
    m_previewArea->setObjectName(QStringLiteral("menuConfigurationView"));
    m_previewArea->setMinimumHeight(60);
    layout->addWidget(m_previewArea, 1);
    // fill runs only after every control exists, since it sets all of them; the first preview is
    // then made from the filled state.
    fill();
    makePreview();
}

void SelectionPopupPane::addLook(QFormLayout *form)
{
    m_menuIsActiveControl = new SegmentedControl(tr("Selection popup"), { tr("On"), tr("Off") });
    m_buttonColorWell = new ColorWell(tr("Button colour"));
    m_textColorWell = new ColorWell(tr("Title colour"));
    m_butonSizeControl = new SegmentedControl(tr("Button size"), { tr("Small"), tr("Medium"), tr("Large") });
    m_opacitySlider = named(new QSlider(Qt::Horizontal), QStringLiteral("opacitySlider"), tr("Opacity"));
    m_menuIsActiveControl->setObjectName(QStringLiteral("menuIsActiveControl"));
    m_buttonColorWell->setObjectName(QStringLiteral("buttonColorWell"));
    m_textColorWell->setObjectName(QStringLiteral("textColorWell"));
    m_butonSizeControl->setObjectName(QStringLiteral("butonSizeControl"));
    m_opacitySlider->setRange(0, OpacitySteps);
    form->addRow(tr("Selection popup"), m_menuIsActiveControl);
    form->addRow(tr("Button colour"), m_buttonColorWell);
    form->addRow(tr("Title colour"), m_textColorWell);
    form->addRow(tr("Button size"), m_butonSizeControl);
    form->addRow(tr("Opacity"), m_opacitySlider);
    connect(
        m_menuIsActiveControl, &SegmentedControl::segmentClicked, this, &SelectionPopupPane::settingsChanged);
    connect(m_buttonColorWell, &ColorWell::colorChosen, this, &SelectionPopupPane::settingsChanged);
    connect(m_textColorWell, &ColorWell::colorChosen, this, &SelectionPopupPane::settingsChanged);
    connect(
        m_butonSizeControl, &SegmentedControl::segmentClicked, this, &SelectionPopupPane::settingsChanged);
    // Once the slider is let go, or at each step taken with the keyboard.
    m_opacitySlider->setTracking(false);
    connect(m_opacitySlider, &QSlider::valueChanged, this, &SelectionPopupPane::settingsChanged);
}

void SelectionPopupPane::addActions(QFormLayout *form)
{
    auto *grid = new QGridLayout;
    for (int action = 0; action < ActionCount; ++action) {
        auto *box = new QCheckBox(tr(ActionTitles[action]));
        box->setAccessibleName(box->text());
        connect(box, &QCheckBox::clicked, this, &SelectionPopupPane::settingsChanged);
        // The boxes sit in two columns; for example, action 5 goes to row 2, column 1.
        grid->addWidget(box, action / 2, action % 2);
        m_actionBoxes[action] = box;
    }
    form->addRow(tr("Actions"), grid);
}

void SelectionPopupPane::fill()
{
    const IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
    m_textColorWell->setColor(holder.textColor());
    m_buttonColorWell->setColor(holder.buttonColor());
    m_butonSizeControl->setSelectedSegment(holder.buttonSizeType());
    // setValue emits valueChanged even with tracking off. Without the blocker, settingsChanged
    // would run mid-fill and store the action boxes while none is checked yet, clearing the
    // holder's actions.
    const QSignalBlocker quiet(m_opacitySlider);
    // qRound keeps a stored 0.75 at 75 even if the product comes out just under it.
    m_opacitySlider->setValue(qRound(holder.opacity() * OpacitySteps));
    m_menuIsActiveControl->setSelectedSegment(holder.isMenuActive() ? 1 : 0);
    // Numbers without a box are skipped; boxes of numbers not listed stay as they are.
    for (int action : holder.actionsAvailable()) {
        if (action >= 0 && action < ActionCount)
            m_actionBoxes[action]->setChecked(true);
    }
}

void SelectionPopupPane::settingsChanged()
{
    // Every field is written from the controls on each change, so one click also stores the
    // current state of all the others.
    IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
    holder.setTextColor(m_textColorWell->color());
    holder.setButtonColor(m_buttonColorWell->color());
    holder.setButtonSizeType(m_butonSizeControl->selectedSegment());
    holder.setOpacity(float(m_opacitySlider->value() / double(OpacitySteps)));
    holder.setIsMenuActive(m_menuIsActiveControl->selectedSegment() == 1);
    QList<int> actions;
    // Checked actions are listed in StoredOrder's sequence rather than box order. With no box
    // checked, the list is empty.
    for (int action : StoredOrder) {
        if (m_actionBoxes[action]->isChecked())
            actions << action;
    }
    holder.setActionsAvailable(actions);
    makePreview();
}

// The one place the preview is made. Its buttons are not connected: a press on one does nothing.
void SelectionPopupPane::makePreview()
{
    // The old preview and its child buttons are deleted before a new one is made, so repeated
    // changes do not stack previews.
    delete m_preview;
    m_preview = new QWidget(m_previewArea);
    m_preview->setAccessibleName(tr("Preview of the selection popup"));
    // A child added to a widget that is already shown stays hidden until it is shown itself.
    m_preview->show();
    QWidget *row = m_preview;
    // The engine hands the menu items to the callback, which fills the new preview with their
    // titles.
    m_engine.selectionPopupPreview(row,
        [row](const QList<IOSMenuItem> &items) { IOSMenuButton::fillRow(row, IOSMenuItem::titles(items)); });
}
