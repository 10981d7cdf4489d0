#pragma once

#include "platform/PrimarySelection.h"

// A PRIMARY selection that a test sets; it counts the reads. Its holder may
// also be made to leave every read unanswered.
class FakePrimarySelection : public PrimarySelection
{
    Q_OBJECT

public:
    static FakePrimarySelection *install();

    void read(QObject *context, ReadCallback done) override;
    void readContents(const QStringList &types, QObject *context, Pasteboard::ReadCallback done) override;

    // Plain text, as most programs offer their selection.
    void setSelection(const QString &text, quint32 ownerClient)
    {
        setContents(PasteboardContents::plainText(text));
        m_owner = ownerClient;
    }
    void setContents(const PasteboardContents &contents) { m_contents = contents; }
    // A holder that never answers: reads end with Pasteboard::OwnerDidNotAnswerError.
    void setAnswers(bool answers) { m_answers = answers; }
    int readCount() const { return m_reads; }

private:
    PasteboardContents m_contents;
    quint32 m_owner = 0;
    bool m_answers = true;
    int m_reads = 0;
};
