#pragma once

#include <QValidator>
#include <functional>

// A field of whole numbers from 1 to 999. A number followed by other characters beeps; every other refusal
// (nothing that starts with a number above 0, or 1000 and more) is silent.
class DurationFormatter : public QValidator
{
    Q_OBJECT

public:
    using Beep = std::function<void()>;
    static constexpr qint64 Limit = 1000;

    // The beep is QApplication::beep unless a test hands another.
    explicit DurationFormatter(QObject *parent = nullptr, Beep beep = {});

    State validate(QString &input, int &pos) const override;

private:
    Beep m_beep;
};
