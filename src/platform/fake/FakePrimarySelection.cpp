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
    QTimer::singleShot(0, context, [this, done] { done(m_text, m_owner); });
}
