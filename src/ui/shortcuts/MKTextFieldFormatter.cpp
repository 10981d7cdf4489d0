/*
 * Checks each edit of the abbreviation field: any white space makes the edit Invalid and beeps,
 * and anything else is Acceptable.
 */
#include "MKTextFieldFormatter.h"

#include <QApplication>
#include <algorithm>

MKTextFieldFormatter::MKTextFieldFormatter(QObject *parent, Beep beep)
    : QValidator(parent)
    , m_beep(beep ? std::move(beep) : Beep(&QApplication::beep))
{ }

bool MKTextFieldFormatter::isPartialStringValid(const QString &partial, int caret)
{
    // With the caret at the start, the text is taken even if it contains spaces.
    if (caret <= 0)
        return true;
    // QChar::isSpace takes the space separators, tabs and every line and paragraph break.
    return std::none_of(partial.begin(), partial.end(), [](QChar c) { return c.isSpace(); });
}

QValidator::State MKTextFieldFormatter::validate(QString &input, int &pos) const
{
    if (isPartialStringValid(input, pos))
        return Acceptable;
    m_beep();
    return Invalid;
}
