#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Tk window of the test's X session that holds the PRIMARY selection and
// counts the requests other programs make for it (tests/e2e/target/
// tk_primary_owner.py): what a program reads of another's selected text.
class PrimaryOwner
{
public:
    PrimaryOwner() = default;
    ~PrimaryOwner();
    PrimaryOwner(const PrimaryOwner &) = delete;
    PrimaryOwner &operator=(const PrimaryOwner &) = delete;

    // Starts the window and waits until it is mapped and holds the selection.
    bool start();
    // The X window id, in decimal as xdotool prints it.
    QString windowId() const { return m_windowId; }
    // The requests answered so far; -1 when the count cannot be read.
    int requests() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_windowId;
};
