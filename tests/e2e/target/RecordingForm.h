#pragma once

#include <QWidget>

class QLineEdit;
class QTextEdit;

// The target window of the end-to-end tests: a line edit above a text edit.
// On every change it writes both contents, and whether it is the active
// window, to a JSON file, so a test can read what a user would see.
class RecordingForm : public QWidget
{
    Q_OBJECT

public:
    RecordingForm(const QString &outputPath, bool focusTextEdit);

    static constexpr const char *LineKey = "line";
    static constexpr const char *EditKey = "edit";
    static constexpr const char *ActiveKey = "active";

protected:
    void changeEvent(QEvent *event) override;

private:
    void save();

    QString m_outputPath;
    QLineEdit *m_lineEdit;
    QTextEdit *m_textEdit;
};
