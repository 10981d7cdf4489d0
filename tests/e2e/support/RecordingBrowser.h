#pragma once

#include <QStringList>

// The session's browser: a script that records the addresses it is asked to open, made the https and
// http handler of the test's XDG folders (what xdg-open asks) and the BROWSER of the programs started
// from now on.
namespace RecordingBrowser {

bool install();
// The addresses opened since the last forget(), in order.
QStringList opened();
void forget();

} // namespace RecordingBrowser
