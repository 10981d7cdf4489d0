/*
 * Answers selection reads on a later event-loop pass, from the contents and answer setting in
 * force then rather than at the call.
 */
#include "FakePrimarySelection.h"

#include <QTimer>

FakePrimarySelection *FakePrimarySelection::install()
{
    auto selection = std::make_unique<FakePrimarySelection>();
    FakePrimarySelection *raw = selection.get();
    Platform::install<PrimarySelection>(std::move(selection));
    return raw;
}

void FakePrimarySelection::read(QObject *context, ReadCallback done)
{
    ++m_reads;
    // The timer is tied to the context, so a context destroyed before then gets no answer. The
    // owner is passed even when no text is answered.
    QTimer::singleShot(0, context, [this, done] {
        if (m_answers)
            done(QString::fromUtf8(m_contents.data(PasteboardContents::PlainTextUtf8Type)), m_owner);
        else
            done(QString(), m_owner);
    });
}

void FakePrimarySelection::readContents(
    const QStringList &types, QObject *context, Pasteboard::ReadCallback done)
{
    ++m_reads;
    QTimer::singleShot(0, context, [this, types, done] {
        if (!m_answers) {
            done({ Pasteboard::OwnerDidNotAnswerError, {}, {} });
            return;
        }
        Pasteboard::Read read;
        read.types = m_contents.types();
        // Every type is listed, but only the requested ones carry data.
        for (const QString &type : read.types) {
            if (types.contains(type))
                read.contents.insert(type, m_contents.data(type));
        }
        done(read);
    });
}
