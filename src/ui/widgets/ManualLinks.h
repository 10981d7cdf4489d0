#pragma once

#include <QString>
#include <QUrl>

// The pages of the user manual on the maker's web site, opened in the default browser, always over
// HTTPS: the preferences page's plain HTTP link let anyone on the way change the page.
class ManualLinks
{
public:
    static inline const QString ManualPath = QStringLiteral("/tallowfen-manual/");

    // The manual's address with the anchor ("#NOTES"; empty for its start).
    static QUrl manualUrl(const QString &anchor);

    static void openPrHelp();

private:
    static void openManual(const QString &anchor);
};
