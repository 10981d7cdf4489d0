/*
 * Supplies the Scripts tab's hooks to TwoListTabController: an editor area with a language box
 * above an unwrapped plain-text view, plus the making, inserting, showing, writing and renaming of
 * script descriptions in a StringStorage. The language box is read when a script is made or
 * written and set when one is shown. Choosing a language in the box writes it into the current
 * script at once and makes the storage update that script.
 */
#include "ScriptsTabController.h"

#include "model/ScriptDescription.h"
#include "model/StringsRegistry.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "ui/storagetabs/ScriptTreeNodeCell.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace {

using ScriptPtr = QSharedPointer<ScriptDescription>;

} // namespace

ScriptsTabController::ScriptsTabController(QWidget *page, StorageTabModels &models)
    : TwoListTabController(page, models,
        { TypeTitle, ScriptTitle, TypesListName, ScriptsListName, PrimarySplitName, SecondarySplitName,
            StringStorage::DuplicateScriptTitle, DuplicateTypeText },
        FeatureSwitches::Scripts)
{
    // Only the items list gets the script delegate; the storage list keeps the folder delegate
    // that the base class gives it.
    itemsTable()->setItemDelegate(new ScriptTreeNodeCell(itemsTable()));
    // Has to run in the constructor: the base class's showNoItem and focus-out saving both use the
    // editor handed over here.
    makeEditorArea();
}

ScriptsTabController::~ScriptsTabController() = default;

void ScriptsTabController::makeEditorArea()
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(tr("Language:"));
    m_scriptType = new QComboBox;
    m_scriptType->setObjectName(QStringLiteral("scriptType"));
    m_scriptType->setAccessibleName(tr("Language"));
    m_scriptType->addItems(ScriptDescription::LanguageTypes);
    label->setBuddy(m_scriptType);
    row->addWidget(label);
    row->addWidget(m_scriptType);
    row->addStretch();
    layout->addLayout(row);
    auto *editor = new TextViewWithPlaceHolder;
    editor->setObjectName(QStringLiteral("scriptText"));
    editor->setAccessibleName(tr("Script Text"));
    editor->setAcceptRichText(false);
    editor->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(editor, 1);
    // Hands over the text view, so the base class saves it when it loses focus and clears it while
    // no item is shown; the area goes into the secondary splitter below the item list.
    setEditorArea(area, editor);
    // activated is emitted only when the user picks an entry, not by setCurrentText in showItem,
    // so showing a script never writes it back.
    connect(m_scriptType, &QComboBox::activated, this, &ScriptsTabController::scriptTypeClicked);
}

// The new script gets the text as UTF-8 and the selected storage's path. An empty text also gets
// an empty name. Its language is whatever the box shows at that moment.
StorageItemPtr ScriptsTabController::makeItem(const StringStorage &storage, const QString &text)
{
    const ScriptPtr script
        = StringsRegistry::createDescriptionWithScript(text.toUtf8(), storage.storagePath());
    if (text.isEmpty())
        script->setName(QString());
    script->setLanguageType(m_scriptType->currentText());
    return script;
}

void ScriptsTabController::insertItem(StringStorage &storage, const StorageItemPtr &item)
{
    storage.insertScriptDescription(item);
}

// Returns whether the script's text could be read; false leaves the editor empty, and the base
// class then makes it read-only.
bool ScriptsTabController::showItem(const StorageItemPtr &item)
{
    const ScriptPtr script = item.staticCast<ScriptDescription>();
    m_scriptType->setCurrentText(script->languageType());
    const std::optional<QString> text = script->script();
    editor()->setPlainText(text.value_or(QString()));
    return text.has_value();
}

// Stamps the modification time from the platform clock, then stores the language and the editor's
// text.
void ScriptsTabController::writeItem(const StorageItemPtr &item)
{
    const ScriptPtr script = item.staticCast<ScriptDescription>();
    script->setDateModified(Platform::get<Clock>().now());
    script->setLanguageType(m_scriptType->currentText());
    script->setScript(editor()->toPlainText());
}

bool ScriptsTabController::setItemName(
    StringStorage &storage, const StorageItemPtr &item, const QString &name)
{
    return storage.renameScriptDescription(item, name);
}

// With no current script the choice is ignored. saveCurrent writes the text only when the editor
// holds changes, but the storage updates the description either way, so the new language reaches
// it even when the text is unchanged.
void ScriptsTabController::scriptTypeClicked()
{
    const StorageItemPtr current = currentDescription();
    if (!current)
        return;
    current.staticCast<ScriptDescription>()->setLanguageType(m_scriptType->currentText());
    saveCurrent();
    if (const StringStoragePtr storage = selectedStorage())
        storage->updateExistingScriptDescription(current);
}
