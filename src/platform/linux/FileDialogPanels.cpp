/*
 * Shows Qt's own file dialogs for choosing a folder, an existing file or a save path, and answers
 * through a callback once the user has chosen. Each chooser builds its dialog with newDialog, sets
 * the file mode, accept mode, start folder and filters from the panel, then passes it to open.
 * open wires the dialog's finished signal to the answer and shows the dialog without waiting. The
 * answer is the first selected path, or an empty one on Cancel. Save paths also pass through
 * withAllowedSuffix before they reach the answer.
 */
#include "FileDialogPanels.h"

#include <QFileDialog>

QFileDialog *FileDialogPanels::newDialog(
    const QString &objectName, const QString &title, const QString &prompt)
{
    auto *dialog = new QFileDialog(nullptr, title);
    dialog->setObjectName(objectName);
    // The dialog frees itself once it is closed, so no caller keeps or deletes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // An empty prompt keeps Qt's own text on the accept button.
    if (!prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, prompt);
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog;
}

void FileDialogPanels::open(
    QFileDialog *dialog, Answer answer, std::function<QString(const QString &)> chosen)
{
    // The dialog is the connection's context, so the connection goes away with the dialog; the
    // answer and the filter are moved into the lambda.
    QObject::connect(dialog, &QFileDialog::finished, dialog,
        [dialog, answer = std::move(answer), chosen = std::move(chosen)](int result) {
            const QStringList files = dialog->selectedFiles();
            // Cancel, or Accept with nothing selected, gives an empty path, and `chosen` is never
            // called on an empty path.
            const QString path = result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
            // A null answer drops the result.
            if (answer)
                answer(chosen && !path.isEmpty() ? chosen(path) : path);
        });
    // open() shows the dialog without a nested event loop, so every chooser returns before the
    // user answers.
    dialog->open();
}

QString FileDialogPanels::nameFilter(const QStringList &types)
{
    QStringList patterns;
    for (const QString &type : types)
        patterns << QStringLiteral("*.") + type;
    // For {"ics", "txt"} this gives "ics, txt (*.ics *.txt)".
    return QStringLiteral("%1 (%2)").arg(types.join(QStringLiteral(", ")), patterns.join(QLatin1Char(' ')));
}

void FileDialogPanels::chooseFolder(const FolderPanel &panel, Answer answer)
{
    QFileDialog *dialog = newDialog(QStringLiteral("folderPanel"), panel.title, panel.prompt);
    dialog->setFileMode(QFileDialog::Directory);
    // Only folders are listed, not the files inside them.
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    open(dialog, std::move(answer));
}

void FileDialogPanels::chooseFile(const FilePanel &panel, Answer answer)
{
    QFileDialog *dialog = newDialog(QStringLiteral("filePanel"), panel.title, panel.prompt);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // With no directory the dialog keeps its own start folder.
    if (!panel.directory.isEmpty())
        dialog->setDirectory(panel.directory);
    if (!panel.allowedTypes.isEmpty())
        dialog->setNameFilter(nameFilter(panel.allowedTypes));
    open(dialog, std::move(answer));
}

void FileDialogPanels::chooseSavePath(const FilePanel &panel, Answer answer)
{
    QFileDialog *dialog = newDialog(QStringLiteral("savePanel"), panel.title, panel.prompt);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (!panel.allowedTypes.isEmpty()) {
        dialog->setNameFilter(nameFilter(panel.allowedTypes));
        // Added by the dialog to a name without any suffix, before it asks whether to replace a file.
        dialog->setDefaultSuffix(panel.allowedTypes.first());
    }
    // The panel is copied into the lambda because the lambda runs after this call has returned.
    open(dialog, std::move(answer), [panel](const QString &path) { return withAllowedSuffix(path, panel); });
}

// Makes this class the platform's default FilePanels.
template<> std::unique_ptr<FilePanels> Platform::createDefault<FilePanels>()
{
    return std::make_unique<FileDialogPanels>();
}
