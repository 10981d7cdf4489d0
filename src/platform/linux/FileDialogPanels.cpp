#include "FileDialogPanels.h"

#include <QFileDialog>

void FileDialogPanels::chooseFolder(const FolderPanel &panel, Answer answer)
{
    auto *dialog = new QFileDialog(nullptr, panel.title);
    dialog->setObjectName(QStringLiteral("folderPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog honours the title and the accept button's text on every
    // desktop, and keeps the panel answering through the callback.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, panel.prompt);
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (answer)
            answer(result == QDialog::Accepted && !chosen.isEmpty() ? chosen.first() : QString());
    });
    dialog->open();
}

template<> std::unique_ptr<FilePanels> Platform::createDefault<FilePanels>()
{
    return std::make_unique<FileDialogPanels>();
}
