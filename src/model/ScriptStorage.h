#pragma once

#include "model/StringStorage.h"

// The storage of a script type; also carries whether its scripts show in the
// selection popup.
class ScriptStorage : public StringStorage
{
public:
    static inline const QString ClassName = QStringLiteral("ScriptStorage");
    static inline const QString ShouldShowInPopupKey = QStringLiteral("shouldShowInPopup");

    bool shouldShowInPopup() const { return m_shouldShowInPopup; }
    void setShouldShowInPopup(bool show) { m_shouldShowInPopup = show; }

    QVariant toArchivable() override;
    static void registerArchivedClass();

protected:
    StringStoragePtr emptyCopy() const override;

private:
    bool m_shouldShowInPopup = false;
};

Q_DECLARE_METATYPE(QSharedPointer<ScriptStorage>)
