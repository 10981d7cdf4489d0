#pragma once

#include <QProcess>
#include <QStringList>

// A GTK 3 window of another program (tests/e2e/target/gtk_copier.py) that copies texts to the clipboard
// one after the other, as a user copies in quick succession, and keeps the last one there until stopped.
class GtkCopier
{
public:
    GtkCopier();
    ~GtkCopier();

    // Starts the program, which copies the texts intervalMs apart from the moment its window is shown;
    // false, with error() set, when it does not start.
    bool start(int intervalMs, const QStringList &texts);
    // Waits until every text has been copied; false when that did not happen in time.
    bool waitUntilCopied();
    void stop();
    QString error() const { return m_error; }

private:
    QProcess m_process;
    QByteArray m_output;
    qsizetype m_count = 0;
    QString m_error;
};
