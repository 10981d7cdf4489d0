#pragma once

#include <QLineEdit>

// A text field holding an unsigned 16-bit setting, written in decimal.
//
// Its text is read the lenient way the settings always were: the leading
// decimal integer (leading blanks and a sign allowed, 0 when the text does
// not begin with one, held to the 32-bit signed range), of which the low 16
// bits are kept. So "70000" gives 4464 and "-1" gives 65535.
class NumberField : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumberField(const QString &accessibleName, QWidget *parent = nullptr);

    static quint16 parsed(const QString &text);

    quint16 value() const { return parsed(text()); }
    void setValue(quint16 value);
};
