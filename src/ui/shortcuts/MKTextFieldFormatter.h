#pragma once

#include <QValidator>
#include <functional>

// The abbreviation field's check of each edit: an abbreviation holds no white space and no line break, as
// space and Return end a typed word, so such an edit is refused with a beep wherever it adds them.
class MKTextFieldFormatter : public QValidator
{
    Q_OBJECT

public:
    using Beep = std::function<void()>;

    // The beep is QApplication::beep unless a test hands another.
    explicit MKTextFieldFormatter(QObject *parent = nullptr, Beep beep = {});

    State validate(QString &input, int &pos) const override;

    // An edit that leaves the caret at the start (the whole text deleted, say) is always taken.
    static bool isPartialStringValid(const QString &partial, int caret);

private:
    Beep m_beep;
};
