#include "NotesTabPage.h"

#include <QVBoxLayout>

NotesTabPage::NotesTabPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NotesTabPage"));
    new QVBoxLayout(this);
}
