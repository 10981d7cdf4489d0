#pragma once

#include "platform/Pasteboard.h"

#include <QList>

// An in-memory clipboard. It records what the program writes and clears; a
// test plays the other programs: it puts contents on the clipboard as another
// owner, makes that owner stop answering, and fetches our contents.
class FakePasteboard : public Pasteboard
{
    Q_OBJECT

public:
    // Installs a new fake clipboard in the platform registry and returns it.
    static FakePasteboard *install();

    void write(const PasteboardContents &contents) override;
    void clear() override;
    qint64 changeCount() const override { return m_changeCount; }
    bool ownsContents() const override { return m_owned; }
    bool announcesChanges() const override { return m_announces; }

    // Everything the program wrote, oldest first; clearings are not writes.
    const QList<PasteboardContents> &writes() const { return m_writes; }
    int clearCount() const { return m_clearCount; }
    // What the clipboard holds now, whoever wrote it.
    const PasteboardContents &contents() const { return m_contents; }

    // Another program takes the clipboard with these contents; the change is announced unless told not to.
    void setForeignContents(const PasteboardContents &contents);
    // While unset, another program's change only raises the change count, as on a desktop that tells of none.
    void setAnnouncesChanges(bool announces) { m_announces = announces; }
    // While set, reads of another program's contents fail as if it hung.
    void setForeignOwnerHangs(bool hangs) { m_foreignOwnerHangs = hangs; }
    // While set, the contents are at hand, as another program's are once read in the background.
    void setContentsAtHand(bool atHand) { m_atHand = atHand; }
    std::optional<PasteboardContents> contentsAtHand() override;
    // The window `requester` of another program fetches a type of our contents; false when they are not
    // ours.
    bool simulateFetch(const QString &type, quint32 requester = 1);
    // The window `requester` of another program reads the list of types of our contents; false when they
    // are not ours.
    bool simulateTypesRequest(quint32 requester = 1);
    // The window `requester` of another program has read the answer to its last request; false when our
    // contents are not on the clipboard.
    bool simulateAnswerRead(quint32 requester = 1);

protected:
    void fetch(const std::optional<QStringList> &wanted, QObject *context, ReadCallback done) override;

private:
    PasteboardContents m_contents;
    QList<PasteboardContents> m_writes;
    int m_clearCount = 0;
    qint64 m_changeCount = 0;
    bool m_owned = false;
    bool m_foreignOwnerHangs = false;
    bool m_atHand = false;
    bool m_announces = true;
};
