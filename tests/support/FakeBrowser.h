#pragma once

#include <QUrl>

// What a browser does with a sign-in page of a stand-in service: it loads
// the page, follows the redirect back to the program's listener and waits for
// the listener's page. Used on the links a FakeWorkspace was asked to open.
namespace FakeBrowser {
// The status of the last page; 0 when none came within the wait.
int open(const QUrl &url);
// Where the page sends the browser, without going there.
QUrl redirectOf(const QUrl &url);
} // namespace FakeBrowser
