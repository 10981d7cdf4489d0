/*
 * Helpers that drive widgets by object name and end the run, naming the control, when one is
 * missing.
 */
#include "Controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

void Controls::missing(const QObject *parent, const char *type, const QString &name)
{
    qFatal("%s \"%s\" holds no %s named \"%s\"", parent->metaObject()->className(),
        qPrintable(parent->objectName()), type, qPrintable(name));
}

void Controls::retype(QLineEdit *field, const QString &text)
{
    // Ctrl+A selects all the text so that Backspace removes it and the typed text replaces the old
    // text rather than extending it; Return then commits the edit.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

QWidget *Controls::window(const QString &name)
{
    // Returns the first top-level widget with the name, or null when none matches.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}
