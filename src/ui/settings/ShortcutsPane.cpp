/*
 * Lays out the Shortcuts pane below the feature switch of its base: three check boxes bound to
 * what the snippet menus show, then a row of three file buttons. Each button opens a platform file
 * panel, and the panel's callback uses the chosen path to import snippets, export the library or
 * restore it.
 */
#include "ShortcutsPane.h"

#include "backup/MKImport.h"
#include "backup/ShortcutLibrary.h"
#include "platform/FilePanels.h"
#include "ui/settings/NamedControl.h"
#include "ui/settings/PaneControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

using PaneControls::settingBox;

ShortcutsPane::ShortcutsPane(FeatureSwitches &switches, QWidget *parent)
    : FeaturePane(switches, FeatureSwitches::Shortcuts, tr("Shortcuts"), parent)
{
    form()->addRow(settingBox(QStringLiteral("showNameCheck"), tr("Show the label in snippet menus"),
        &MSettings::isShowNameCheck, &MSettings::setIsShowNameCheck));
    form()->addRow(
        settingBox(QStringLiteral("showShortcutCheck"), tr("Show the abbreviation in snippet menus"),
            &MSettings::isShowShortcutCheck, &MSettings::setIsShowShortcutCheck));
    form()->addRow(settingBox(QStringLiteral("showExpansionCheck"), tr("Show the expansion in snippet menus"),
        &MSettings::isShowExpansionCheck, &MSettings::setIsShowExpansionCheck));

    auto *files = new QHBoxLayout;
    files->addWidget(fileButton(
        QStringLiteral("importSnippetsButton"), tr("&Import Snippets…"), &ShortcutsPane::importPath));
    files->addWidget(fileButton(
        QStringLiteral("exportLibraryButton"), tr("E&xport Library…"), &ShortcutsPane::createBackUpWithPath));
    files->addWidget(fileButton(QStringLiteral("importLibraryButton"), tr("Import &Library…"),
        &ShortcutsPane::restoreBackUpFromPath));
    files->addStretch();
    form()->addRow(files);
}

QPushButton *ShortcutsPane::fileButton(
    const QString &objectName, const QString &title, void (ShortcutsPane::*action)())
{
    // The control's name is the title passed through withoutMnemonic with the ellipsis character
    // U+2026 removed, so the names carry no trailing ellipsis.
    auto *button = named(new QPushButton(title), objectName, withoutMnemonic(title).remove(QChar(0x2026)));
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

void ShortcutsPane::importPath()
{
    Platform::get<FilePanels>().chooseFile(
        { ImportSnippetsTitle, ImportSnippetsPrompt, MKImport::PanelFileTypes }, [](const QString &path) {
            // An empty path imports nothing.
            if (!path.isEmpty())
                MKImport::importIntoTree(path);
        });
}

void ShortcutsPane::createBackUpWithPath()
{
    Platform::get<FilePanels>().chooseSavePath(
        { ExportLibraryTitle, {}, { ShortcutLibrary::FileType } }, [](const QString &path) {
            // A failed write has told the user in its alert.
            if (!path.isEmpty())
                (void)ShortcutLibrary::createBackUpWithPath(path);
        });
}

void ShortcutsPane::restoreBackUpFromPath()
{
    Platform::get<FilePanels>().chooseFile({ ImportLibraryTitle, {}, { ShortcutLibrary::FileType } },
        [pane = QPointer(this)](const QString &path) {
            // A path without the library suffix is dropped silently, with no restore and no
            // signal.
            if (!path.endsWith(ShortcutLibrary::Suffix))
                return;
            const Result<void> restored = ShortcutLibrary::restoreBackUpFromPath(path);
            // A refusal is announced only when the restore failed and the pane still exists.
            if (!restored && pane)
                emit pane->libraryRefused(path, restored.error());
        });
}
