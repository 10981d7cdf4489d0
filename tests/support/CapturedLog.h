#pragma once

#include <QStringList>
#include <QtGlobal>

// Keeps every line logged while it lives, from any thread, and still hands
// each one on to the handler before it (so an unexpected warning still fails
// the test).
class CapturedLog
{
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog &) = delete;
    CapturedLog &operator=(const CapturedLog &) = delete;

    QStringList lines() const;
    // The lines that hold the text.
    QStringList linesWith(const QString &text) const;
    void clear();

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
};
