#pragma once

#include <QUrl>
#include <QWidget>
#include <array>

class QCheckBox;
class QPushButton;

// The General pane of the Settings tab: starting at login, the space after an
// expansion, what shows at launch, the version, and the links to updates,
// ratings and the manual. Each box saves the settings as soon as it is clicked.
class GeneralPane : public QWidget
{
    Q_OBJECT

public:
    static inline const QString VersionFormat = QStringLiteral("Version %1");
    // There is no updater on the desktop: a newer version is fetched from this page.
    static inline const QUrl DownloadPage
        = QUrl(QStringLiteral("https://www.brindlecove.com/tallowfen/download/"));
    // The program's pages on two software download sites, where it may be rated.
    static inline const std::array<QUrl, 2> RatePages {
        QUrl(QStringLiteral("https://www.brindlecove.com/tallowfen/reviews/")),
        QUrl(QStringLiteral("https://flathub.org/apps/com.brindlecove.tallowfen")),
    };
    static inline const QString LoginItemFailedTitle = QStringLiteral("Start at Login");

    explicit GeneralPane(QWidget *parent = nullptr);

    // Shows the settings and whether the program is a login item.
    void reloadAllData();
    // The version of the running program.
    static QString ouputRunningInfo();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeButtons();
    // Turns starting at login the other way round from what the desktop says now.
    void switchLA();
    static void openPages(const QList<QUrl> &pages);

    QCheckBox *m_switchLABtn = nullptr;
    QCheckBox *m_switchSpaceAfterExpansionBtn = nullptr;
    QCheckBox *m_switchShowMainatLaunchBtn = nullptr;
    QCheckBox *m_switchFirstLaunchSettingBtn = nullptr;
};
