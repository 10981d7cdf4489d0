#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT, SIGTERM and SIGHUP into a normal application quit, so the
// program saves its data when the session ends, its terminal goes away or
// the user presses Ctrl+C.
class QuitOnSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignals(QObject *parent = nullptr);
    ~QuitOnSignals() override;

private:
    void onSignal();

    QSocketNotifier *m_notifier = nullptr;
};
