#pragma once

#include "backup/BackupItem.h"

#include <QByteArray>
#include <QString>
#include <functional>

class BackupTarget;
class FakeWorkspace;

// What the tests of the cloud targets share: live items to back up, the one
// answer of an operation, and the fake browser's part in a sign-in.
namespace CloudFixture {

using Completion = std::function<void(bool success, const QString &error)>;

struct Answer
{
    bool came = false;
    bool success = false;
    QString error;
};

// Installs the fakes the live items need, empties the data folders and writes the three live items
// anew: preferences, a shortcut "addr", a clip in "History".
void freshLiveItems();
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// Starts the operation, does what the user does meanwhile (such as approving in the browser) and
// waits for its answer, which must come once, after the call returned.
Answer answerOf(const std::function<void(Completion)> &start, const std::function<void()> &meanwhile = {});
// A restore's fetch of the item into the destination, as answerOf answers it; a success must name the
// destination as the fetched copy.
Answer fetchedInto(BackupTarget &target, BackupItem::Kind item, const QString &destination);
// Waits until the workspace has been asked to open a link, then opens the last one in the fake browser.
bool approveInBrowser(FakeWorkspace &workspace);
// Starts a browser sign-in and approves it in the fake browser; its answer.
Answer signInThroughBrowser(const std::function<void(Completion)> &start, FakeWorkspace &workspace);
// Whether any file below the program's folders holds the text.
bool anyFileHolds(const QString &text);

} // namespace CloudFixture
