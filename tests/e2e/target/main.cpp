// The window the end-to-end tests type into:
//   tallowfen-e2e-target <output.json> [--focus-text-edit]
#include "RecordingForm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The output path must be the first argument, otherwise the exit code is 2; the flag is looked
    // up anywhere in the argument list, and any other argument is ignored.
    if (arguments.size() < 2) {
        qCritical("usage: tallowfen-e2e-target <output.json> [--focus-text-edit]");
        return 2;
    }
    RecordingForm form(arguments.at(1), arguments.contains(QStringLiteral("--focus-text-edit")));
    form.setWindowTitle(QStringLiteral("Tallowfen end-to-end target"));
    form.resize(480, 320);
    form.show();
    return app.exec();
}
