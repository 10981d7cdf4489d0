#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

// How tests reach a window's controls: by their object names, as a user
// reaches them by what they show, and never through getters made for tests.
namespace Controls {

// Ends the test run with a message that names what is missing.
[[noreturn]] void missing(const QObject *parent, const char *type, const QString &name);

// The control of the type and object name under the parent. A missing one
// ends the run with its name where a null pointer would crash saying nothing.
template<typename T> T *named(const QObject *parent, const QString &name)
{
    T *control = parent->findChild<T *>(name);
    if (!control)
        missing(parent, T::staticMetaObject.className(), name);
    return control;
}

// The top-level window of the object name (a frame or a panel the program opened); null while there is none.
QWidget *window(const QString &name);

// Replaces the field's text as a user does: select all, delete, type the text and press Return.
void retype(QLineEdit *field, const QString &text);

} // namespace Controls
