#pragma once

#include "platform/PrimarySelection.h"
#include "platform/x11/SelectionReader.h"

// PRIMARY read on a connection of its own (SelectionReader); its owner is
// asked of the server on Qt's connection just before.
class X11PrimarySelection : public PrimarySelection
{
    Q_OBJECT

public:
    X11PrimarySelection();
    void read(QObject *context, ReadCallback done) override;
    void readContents(const QStringList &types, QObject *context, Pasteboard::ReadCallback done) override;

private:
    quint32 ownerClient();

    SelectionReader m_reader;
};
