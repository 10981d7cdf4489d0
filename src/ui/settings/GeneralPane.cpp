/*
 * Builds the General pane: a login box, three setting boxes, the version label and a row of link
 * and quit buttons. The three setting boxes are bound to MSettings through savedBox and save on
 * each click. The login box is not bound. It reads MSettings::isActiveAutoLaunch at construction,
 * on every show and after each click, so it follows the desktop's login entry rather than a stored
 * value. The link buttons open their URLs through the platform Workspace.
 */
#include "GeneralPane.h"

#include "foundation/Logging.h"
#include "model/MSettings.h"
#include "platform/Alerts.h"
#include "platform/Workspace.h"
#include "ui/settings/NamedControl.h"
#include "ui/settings/SettingBinding.h"
#include "ui/widgets/ManualLinks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A box for a setting of its own: it shows the setting and saves every click at once.
QCheckBox *savedBox(const QString &objectName, const QString &title, bool (MSettings::*get)() const,
    void (MSettings::*set)(bool))
{
    auto *box = named(new QCheckBox(title), objectName, title);
    MSettings &settings = MSettings::instance();
    SettingBinding::bind(box, settings, get, set);
    // Clicked comes after the toggle that stored the value.
    QObject::connect(box, &QCheckBox::clicked, box, [] { MSettings::saveSettings(); });
    return box;
}

} // namespace

GeneralPane::GeneralPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("applicationView"));
    auto *layout = new QVBoxLayout(this);
    const QString loginTitle = tr("Start Tallowfen at Login");
    m_switchLABtn = named(new QCheckBox(loginTitle), QStringLiteral("switchLABtn"), loginTitle);
    // The box is connected to clicked rather than toggled, so the setChecked calls in switchLA and
    // showEvent do not start another change.
    connect(m_switchLABtn, &QCheckBox::clicked, this, &GeneralPane::switchLA);
    m_switchSpaceAfterExpansionBtn = savedBox(QStringLiteral("switchSpaceAfterExpansionBtn"),
        tr("Space after expansion (default)"), &MSettings::isInsertSpace, &MSettings::setIsInsertSpace);
    m_switchShowMainatLaunchBtn = savedBox(QStringLiteral("switchShowMainatLaunchBtn"),
        tr("Hide Main Window at Launch"), &MSettings::isShowatStart, &MSettings::setIsShowatStart);
    m_switchFirstLaunchSettingBtn = savedBox(QStringLiteral("switchFirstLaunchSettingBtn"),
        tr("Hide Help Manual at Launch"), &MSettings::isFirstLaunch, &MSettings::setIsFirstLaunch);
    for (QCheckBox *box : { m_switchLABtn, m_switchSpaceAfterExpansionBtn, m_switchShowMainatLaunchBtn,
             m_switchFirstLaunchSettingBtn })
        layout->addWidget(box);
    // The label is "Version " followed by QCoreApplication::applicationVersion(), which is empty
    // if the application never set a version.
    const QString version = VersionFormat.arg(ouputRunningInfo());
    layout->addWidget(named(new QLabel(version), QStringLiteral("txtVersion"), version));
    layout->addWidget(makeButtons());
    layout->addStretch();
    // Sets all four boxes from the current state, now that they all exist.
    reloadAllData();
}

QWidget *GeneralPane::makeButtons()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each button is its own connection context, so the connection goes away with the button. Its
    // screen-reader name drops the mnemonic: "Check for &Updates" becomes "Check for Updates".
    const auto addButton = [layout](const QString &objectName, const QString &title, auto action) {
        auto *button = named(new QPushButton(title), objectName, withoutMnemonic(title));
        QObject::connect(button, &QPushButton::clicked, button, action);
        layout->addWidget(button);
    };
    addButton(
        QStringLiteral("checkForUpdates"), tr("Check for &Updates"), [] { openPages({ DownloadPage }); });
    addButton(QStringLiteral("rateApplication"), tr("&Rate Tallowfen"), [] {
        // Both rating pages are opened, one after the other.
        openPages({ RatePages.begin(), RatePages.end() });
    });
    addButton(
        QStringLiteral("openHelp"), tr("&Help"), [] { openPages({ ManualLinks::manualUrl(QString()) }); });
    addButton(QStringLiteral("appTerminate"), tr("&Quit Tallowfen"), [] { QCoreApplication::quit(); });
    layout->addStretch();
    return row;
}

void GeneralPane::reloadAllData()
{
    m_switchLABtn->setChecked(MSettings::isActiveAutoLaunch());
    MSettings &settings = MSettings::instance();
    m_switchSpaceAfterExpansionBtn->setChecked(settings.isInsertSpace());
    m_switchShowMainatLaunchBtn->setChecked(settings.isShowatStart());
    m_switchFirstLaunchSettingBtn->setChecked(settings.isFirstLaunch());
}

QString GeneralPane::ouputRunningInfo()
{
    return QCoreApplication::applicationVersion();
}

void GeneralPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The login entry may have been changed outside the program since the pane was last seen.
    m_switchLABtn->setChecked(MSettings::isActiveAutoLaunch());
}

void GeneralPane::switchLA()
{
    // Asks for the opposite of what the desktop holds now, not the opposite of the box's state,
    // which the click has already flipped.
    const Result<void> changed = MSettings::addAppToLA(!MSettings::isActiveAutoLaunch());
    // A failed change shows an alert with the error text. The box is synced again in either case.
    if (!changed)
        Platform::get<Alerts>().show({ LoginItemFailedTitle, changed.error() });
    // The box shows what the desktop holds now, whatever it showed before the click.
    m_switchLABtn->setChecked(MSettings::isActiveAutoLaunch());
}

void GeneralPane::openPages(const QList<QUrl> &pages)
{
    // A page that fails to open does not stop the rest; it is only logged under lcUi.
    for (const QUrl &page : pages) {
        if (!Platform::get<Workspace>().openUrl(page))
            qCWarning(lcUi) << "No program opened" << page.toString();
    }
}
