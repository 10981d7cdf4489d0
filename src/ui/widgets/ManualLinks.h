#pragma once

#include <QString>
#include <QUrl>

// The pages of the user manual on the maker's web site, opened in the default browser. Only the
// preferences page is reached over plain HTTP, as its link always was.
class ManualLinks
{
public:
    static inline const QString ManualPath = QStringLiteral("/tallowfen-manual/");

    // The manual's address with the anchor ("#NOTES"; empty for its start).
    static QUrl manualUrl(const QString &anchor, bool secure);

    static void openPrHelp();
    static void openReHelp();
    static void openScHelp();
    static void openNoHelp();
    static void openClHelp();
    static void openShHelp();

private:
    static void openManual(const QString &anchor, bool secure);
};
