/*
 * Turns a group flag into the editor panel's translated caption followed by a colon; any value
 * that is not true gives the shortcut caption.
 */
#include "NameLabelFormatters.h"

#include <QCoreApplication>

QString NameLabelFormatters::transformedValue(const QVariant &isGroup)
{
    const QString name = isGroup.toBool() ? QCoreApplication::translate("NameLabelFormatters", "Group Name")
                                          : QCoreApplication::translate("NameLabelFormatters", "Shortcut");
    return name + QLatin1Char(':');
}
