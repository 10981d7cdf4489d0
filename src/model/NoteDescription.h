/*
 * Declares a StyledItem subclass that differs from its base only in its class name and in the
 * archiving, registering and thawing templates it instantiates.
 */
#pragma once

#include "model/StyledItem.h"

// A note of a notes group.
class NoteDescription : public StyledItem
{
public:
    static inline const QString ClassName = QStringLiteral("NoteDescription");

    QString className() const override { return ClassName; }
    QVariant toArchivable() override;
    static void registerArchivedClass();

protected:
    Thawer thawer() const override { return &withFields<NoteDescription>; }
};

Q_DECLARE_METATYPE(QSharedPointer<NoteDescription>)
