#pragma once

#include "model/StyledItem.h"

// A note of a notes group.
class NoteDescription : public StyledItem
{
public:
    static inline const QString ClassName = QStringLiteral("NoteDescription");

    QString className() const override { return ClassName; }
    QVariant toArchivable() override;
    StorageItemPtr copy() const override { return QSharedPointer<NoteDescription>::create(*this); }
    static void registerArchivedClass();
};

Q_DECLARE_METATYPE(QSharedPointer<NoteDescription>)
