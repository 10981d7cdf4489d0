#pragma once

#include "platform/PrimarySelection.h"

// A PRIMARY selection that a test sets; it counts the reads.
class FakePrimarySelection : public PrimarySelection
{
    Q_OBJECT

public:
    static FakePrimarySelection *install();

    void read(QObject *context, ReadCallback done) override;

    void setSelection(const QString &text, quint32 ownerClient)
    {
        m_text = text;
        m_owner = ownerClient;
    }
    int readCount() const { return m_reads; }

private:
    QString m_text;
    quint32 m_owner = 0;
    int m_reads = 0;
};
