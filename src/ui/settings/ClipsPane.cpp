/*
 * Builds the Clips pane below the feature switch that FeaturePane places. It adds the size field
 * with its unit box, six more number fields, the duplicate and clip-count boxes, and then the
 * screen-edge list switch and edge buttons. The number fields come from the FieldRows table: each
 * row pairs a Field tag with an MSettings getter and setter. The tag minus SizeField is the index
 * into both FieldRows and m_fields. Each edit is written through the matching setter and then
 * saved.
 */
#include "ClipsPane.h"

#include "foundation/NotificationCenter.h"
#include "model/StringStorage.h"
#include "ui/settings/PaneControls.h"
#include "ui/widgets/FeatureSwitch.h"
#include "ui/widgets/NumberField.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

// One number field's row: its tag, its untranslated title, and the MSettings member pair it reads
// at start and writes on each edit.
struct FieldRow
{
    ClipsPane::Field tag;
    const char *title;
    quint16 (MSettings::*get)() const;
    void (MSettings::*set)(quint16);
};

// The rows must follow the Field enum's order, because rowOf and field index by tag minus
// SizeField. For example, ListDelayField is 106, which gives index 5, the sixth row.
const std::array<FieldRow, 7> FieldRows { {
    { ClipsPane::SizeField, QT_TRANSLATE_NOOP("ClipsPane", "Warn about clips larger than"),
        &MSettings::clipsSize, &MSettings::setClipsSize },
    { ClipsPane::LengthField, QT_TRANSLATE_NOOP("ClipsPane", "Characters of a clip's title"),
        &MSettings::clipsLength, &MSettings::setClipsLength },
    { ClipsPane::DisplayedField, QT_TRANSLATE_NOOP("ClipsPane", "Clips in the Clips menu"),
        &MSettings::clipsDisplayed, &MSettings::setClipsDisplayed },
    { ClipsPane::ListWidthField, QT_TRANSLATE_NOOP("ClipsPane", "Width of the screen-edge list"),
        &MSettings::clipsListWidth, &MSettings::setClipsListWidth },
    { ClipsPane::ListDisplayedField, QT_TRANSLATE_NOOP("ClipsPane", "Clips in the screen-edge list"),
        &MSettings::clipsListDisplayed, &MSettings::setClipsListDisplayed },
    { ClipsPane::ListDelayField, QT_TRANSLATE_NOOP("ClipsPane", "Delay of the screen-edge list"),
        &MSettings::clipsdDelayTime, &MSettings::setClipsdDelayTime },
    { ClipsPane::ManagerField, QT_TRANSLATE_NOOP("ClipsPane", "Clips in the Clips tab"),
        &MSettings::noClipsManager, &MSettings::setNoClipsManager },
} };

// Only the seven Field values are valid here, since std::array's operator[] does no bounds check.
const FieldRow &rowOf(ClipsPane::Field tag)
{
    return FieldRows[tag - ClipsPane::SizeField];
}

// One screen edge: its title and the yes-or-no setting that marks it as the list's edge. The order
// of EdgeRows matches the Edge enum, so edgeButton(Left) reads index 2.
struct EdgeRow
{
    const char *title;
    bool (MSettings::*get)() const;
    void (MSettings::*set)(bool);
};

const std::array<EdgeRow, 4> EdgeRows { {
    { QT_TRANSLATE_NOOP("ClipsPane", "Top"), &MSettings::clipsListTop, &MSettings::setClipsListTop },
    { QT_TRANSLATE_NOOP("ClipsPane", "Bottom"), &MSettings::clipsListBottom, &MSettings::setClipsListBottom },
    { QT_TRANSLATE_NOOP("ClipsPane", "Left"), &MSettings::clipsListLeft, &MSettings::setClipsListLeft },
    { QT_TRANSLATE_NOOP("ClipsPane", "Right"), &MSettings::clipsListRight, &MSettings::setClipsListRight },
} };

} // namespace

ClipsPane::ClipsPane(FeatureSwitches &switches, QWidget *parent)
    : FeaturePane(switches, FeatureSwitches::Clips, tr("Clips"), parent)
    , m_bytesofClips(new QComboBox)
    , m_clipsListSwitch(new FeatureSwitch(tr("Screen-edge clips list on")))
    , m_eliminateDuplicateCheck(PaneControls::settingBox(QStringLiteral("eliminateDuplicateCheck"),
          tr("A new clip equal to an older one replaces it"), &MSettings::allowsClipsDuplicate,
          &MSettings::setAllowsClipsDuplicate))
    , m_clipsCountBtn(new QCheckBox(tr("Show the newest clip's length beside the tray icon")))
{
    m_bytesofClips->addItems(Units);
    m_bytesofClips->setObjectName(QStringLiteral("bytesofClips"));
    m_bytesofClips->setAccessibleName(tr("Unit of the clip size"));
    // A stored unit that is not in Units gives -1, and the box then falls back to StartUnit, which
    // is "MB".
    const qsizetype unit = Units.indexOf(MSettings::instance().clipsBytes());
    m_bytesofClips->setCurrentIndex(unit >= 0 ? int(unit) : StartUnit);
    // The shown unit is written back, so a stored value outside Units is replaced by the fallback.
    MSettings::instance().setClipsBytes(m_bytesofClips->currentText());
    connect(m_bytesofClips, &QComboBox::currentTextChanged, this,
        [](const QString &unit) { MSettings::instance().setClipsBytes(unit); });

    // The number rows are added first, so the form lists them right under the feature switch,
    // before the boxes and the list rows.
    addFields();
    form()->addRow(m_eliminateDuplicateCheck);
    m_clipsCountBtn->setAccessibleName(m_clipsCountBtn->text());
    m_clipsCountBtn->setChecked(MSettings::instance().clipsCountStatus());
    connect(m_clipsCountBtn, &QCheckBox::clicked, this, &ClipsPane::clipsCountBtnClicked);
    form()->addRow(m_clipsCountBtn);
    addListRows();
}

// Uses the same indexing as rowOf, so SizeField is m_fields[0].
NumberField *ClipsPane::field(Field tag) const
{
    return m_fields[tag - SizeField];
}

void ClipsPane::addFields()
{
    for (const FieldRow &row : FieldRows) {
        auto *field = new NumberField(tr(row.title));
        // Object names carry the tag's number, for example clipsField101 for the size field.
        field->setObjectName(QStringLiteral("clipsField%1").arg(row.tag));
        field->setValue((MSettings::instance().*row.get)());
        // The tag is captured by value, so each field's lambda writes only its own setting.
        connect(field, &NumberField::textEdited, this, [this, tag = row.tag] { fieldEdited(tag); });
        m_fields[row.tag - SizeField] = field;
        // The size field shares its row with the unit box made in the constructor.
        if (row.tag == SizeField) {
            auto *sizeRow = new QHBoxLayout;
            sizeRow->addWidget(field);
            sizeRow->addWidget(m_bytesofClips);
            sizeRow->addStretch();
            form()->addRow(tr(row.title), sizeRow);
        } else {
            form()->addRow(tr(row.title), field);
        }
    }
}

void ClipsPane::addListRows()
{
    // The switch shows the stored status, and savingSetter saves each change at once.
    SettingBinding::bind(m_clipsListSwitch, MSettings::instance(), &MSettings::clipsListStatus,
        PaneControls::savingSetter(&MSettings::setClipsListStatus));
    form()->addRow(tr("Screen-edge clips list on"), m_clipsListSwitch);

    // A QButtonGroup is exclusive by default, so clicking one edge turns the others off. Each
    // button's id is its index in EdgeRows.
    auto *edges = new QButtonGroup(this);
    auto *edgeRow = new QHBoxLayout;
    for (int edge = 0; edge < int(EdgeRows.size()); ++edge) {
        auto *button = new QRadioButton(tr(EdgeRows[edge].title));
        button->setAccessibleName(tr("Screen edge: %1").arg(button->text()));
        edges->addButton(button, edge);
        edgeRow->addWidget(button);
        m_edgeButtons[edge] = button;
    }
    // The first edge stored as chosen is shown; with none, no button is on.
    for (int edge = 0; edge < int(EdgeRows.size()); ++edge) {
        if ((MSettings::instance().*EdgeRows[edge].get)()) {
            m_edgeButtons[edge]->setChecked(true);
            break;
        }
    }
    // idClicked comes after the clicked button is checked, so edgeClicked reads the new state of
    // all four buttons.
    connect(edges, &QButtonGroup::idClicked, this, &ClipsPane::edgeClicked);
    form()->addRow(tr("Screen edge of the list"), edgeRow);
}

void ClipsPane::chooseStartUnit()
{
    // This static function writes only the setting; it does not touch any pane's combo box.
    MSettings::instance().setClipsBytes(Units.at(StartUnit));
}

// Writes the field's value through the setter paired with the tag in FieldRows, then saves all
// settings.
void ClipsPane::fieldEdited(Field tag)
{
    MSettings &settings = MSettings::instance();
    (settings.*rowOf(tag).set)(field(tag)->value());
    // The Clips tab lists as many clips as this field says, and rebuilds its list on this notice.
    if (tag == ManagerField)
        NotificationCenter::defaultCenter().post(StringStorage::StorageUpdatedNotification, this);
    MSettings::saveSettings();
}

void ClipsPane::clipsCountBtnClicked()
{
    // The status item follows the setting.
    MSettings::instance().setClipsCountStatus(m_clipsCountBtn->isChecked());
    MSettings::saveSettings();
}

// Writes every edge: true for the checked button and false for the rest. Because the group is
// exclusive, at most one edge stays stored as chosen.
void ClipsPane::edgeClicked()
{
    MSettings &settings = MSettings::instance();
    for (int edge = 0; edge < int(EdgeRows.size()); ++edge)
        (settings.*EdgeRows[edge].set)(m_edgeButtons[edge]->isChecked());
    MSettings::saveSettings();
}
