#pragma once

#include "ui/storagetabs/TwoListTabController.h"

class QComboBox;

// The Scripts tab: the script types, the scripts of the chosen type, and a
// plain editor of the chosen script with the box of its language. Scripts
// made elsewhere (the demo scripts, the selection popup) go into the type
// chosen here.
class ScriptsTabController : public TwoListTabController
{
    Q_OBJECT

public:
    static inline const QString TypeTitle = QStringLiteral("Type");
    static inline const QString ScriptTitle = QStringLiteral("Script");
    static inline const QString TypesListName = QStringLiteral("Types");
    static inline const QString ScriptsListName = QStringLiteral("Scripts");
    static inline const QString PrimarySplitName = QStringLiteral("Scripts SplitView");
    static inline const QString SecondarySplitName = QStringLiteral("Scripts SubSplitView");
    static inline const QString DuplicateTypeText = QStringLiteral("Duplicate Type Name Cannot be used");

    ScriptsTabController(QWidget *page, StorageTabModels &models);
    ~ScriptsTabController() override;

    // The current script takes the language chosen in the box and the edited
    // text, and its type records the change at once.
    void scriptTypeClicked();

protected:
    StorageItemPtr makeItem(const StringStorage &storage, const QString &text) override;
    void insertItem(StringStorage &storage, const StorageItemPtr &item) override;
    bool showItem(const StorageItemPtr &item) override;
    void writeItem(const StorageItemPtr &item) override;
    bool setItemName(StringStorage &storage, const StorageItemPtr &item, const QString &name) override;

private:
    void makeEditorArea();

    QComboBox *m_scriptType = nullptr;
};
