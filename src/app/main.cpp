#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowfen"));
    QApplication::setOrganizationDomain(QStringLiteral("brindlecove.com"));
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
