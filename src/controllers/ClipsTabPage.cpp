#include "ClipsTabPage.h"

#include <QVBoxLayout>

ClipsTabPage::ClipsTabPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ClipsTabPage"));
    new QVBoxLayout(this);
}
