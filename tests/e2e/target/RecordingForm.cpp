/*
 * A two-field form that mirrors its state to a JSON file. The constructor lays out the fields,
 * gives one of them the first focus and connects both edits' change signals to save().
 * changeEvent() adds activation changes, so the file follows the text and the active flag.
 */
#include "RecordingForm.h"

#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>

RecordingForm::RecordingForm(const QString &outputPath, bool focusTextEdit)
    : m_outputPath(outputPath)
    , m_lineEdit(new QLineEdit(this))
    , m_textEdit(new QTextEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_textEdit);
    m_textEdit->setAcceptRichText(false);
    (focusTextEdit ? static_cast<QWidget *>(m_textEdit) : m_lineEdit)->setFocus();
    connect(m_lineEdit, &QLineEdit::textChanged, this, &RecordingForm::save);
    connect(m_textEdit, &QTextEdit::textChanged, this, &RecordingForm::save);
    // Written once at start, so the file exists with empty fields before any typing.
    save();
}

void RecordingForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        save();
    QWidget::changeEvent(event);
}

// Written whole and renamed into place, so a reader never sees half a file.
void RecordingForm::save()
{
    const QJsonObject contents { { LineKey, m_lineEdit->text() }, { EditKey, m_textEdit->toPlainText() },
        { ActiveKey, isActiveWindow() } };
    QSaveFile file(m_outputPath);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(contents).toJson(QJsonDocument::Compact));
        file.commit();
    }
}
