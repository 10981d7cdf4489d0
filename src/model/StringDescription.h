#pragma once

#include "model/StyledItem.h"

// A clip of the clip history. Writing its text checks the size of the text
// file against the clip-size limit of the settings and warns when it is above.
class StringDescription : public StyledItem
{
public:
    static inline const QString ClassName = QStringLiteral("StringDescription");
    static inline const QString WarningTitle = QStringLiteral("Warning");
    static inline const QString SizeExceededText = QStringLiteral("Clip Size Exceeded");
    static inline const QString WarningButton = QStringLiteral("OK");
    static inline const QStringList SizeUnits
        = { QStringLiteral("Bytes"), QStringLiteral("KB"), QStringLiteral("MB") };

    QString className() const override { return ClassName; }
    QVariant toArchivable() override;
    static void registerArchivedClass();

    // The size as text, e.g. "1.50 KB"; first warns (without waiting for the
    // user) when the size is above the limit of the settings.
    QString humanReadableStringFromBytes(quint64 bytes) const;

protected:
    void stringWritten(qint64 bytes) override;
    Thawer thawer() const override { return &withFields<StringDescription>; }
};

Q_DECLARE_METATYPE(QSharedPointer<StringDescription>)
