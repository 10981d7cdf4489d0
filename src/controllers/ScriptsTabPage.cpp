#include "ScriptsTabPage.h"

#include <QVBoxLayout>

ScriptsTabPage::ScriptsTabPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ScriptsTabPage"));
    new QVBoxLayout(this);
}
