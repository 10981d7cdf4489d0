/*
 * The flag's toBool chooses light grey for true and black otherwise.
 */
#include "testTransformer.h"

QColor testTransformer::transformedValue(const QVariant &flag)
{
    return flag.toBool() ? QColor(Qt::lightGray) : QColor(Qt::black);
}
