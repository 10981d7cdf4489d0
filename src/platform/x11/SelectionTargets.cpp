#include "SelectionTargets.h"

#include "platform/PasteboardContents.h"

QList<SelectionTargets::Type> SelectionTargets::mimeTypes(const QStringList &targets)
{
    QList<Type> types;
    auto add = [&](const QString &mimeType, const QString &target) {
        for (const Type &type : types) {
            if (type.mimeType == mimeType)
                return;
        }
        types.append({ mimeType, target });
    };
    for (const QString &target : targets) {
        if (target.contains(QLatin1Char('/')) || target == PasteboardContents::PasswordHintType) {
            add(target, target);
        } else if (target == Utf8StringTarget) {
            // An owner that names a plain-text type itself is asked for it by that name.
            for (const QString &plain :
                { PasteboardContents::PlainTextUtf8Type, PasteboardContents::PlainTextType })
                add(plain, targets.contains(plain) ? plain : target);
        }
    }
    return types;
}
