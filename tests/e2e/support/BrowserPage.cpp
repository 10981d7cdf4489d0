/*
 * Writes a local HTML page and launches Firefox ESR or Chromium on it, each with a profile folder
 * beside the page. The page's script copies the textarea's text into document.title as "T:" plus
 * its percent-encoding. A test can then read typed text from the window title through title() and
 * text(). open() only builds the TitledApplication and does not start it, so write() must have put
 * the page in the folder first.
 */
#include "BrowserPage.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <unistd.h>

namespace {

const QString PageName = QStringLiteral("page.html");

// encodeURIComponent leaves no spaces in the encoded part, so it ends where the browser's own
// suffix begins. The keydown handler stops Tab from moving the focus and inserts a tab character
// instead.
const QByteArray Page = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>T:</title></head>
<body><textarea id="t" rows="8" cols="60" autofocus></textarea>
<script>
const t = document.getElementById('t');
t.addEventListener('input', () => { document.title = 'T:' + encodeURIComponent(t.value); });
t.addEventListener('keydown', (e) => {
  if (e.key === 'Tab') { e.preventDefault(); document.execCommand('insertText', false, '\t'); }
});
t.focus();
</script></body></html>
)";

QString pageUrl(const QString &folder)
{
    return QUrl::fromLocalFile(QDir(folder).filePath(PageName)).toString();
}

// A profile of its own, whose preferences spare the first run's pages and questions and the network.
std::unique_ptr<TitledApplication> firefox(const QString &folder)
{
    // The profile folder sits beside the page, so each test folder has a separate profile.
    const QString profile = QDir(folder).filePath(QStringLiteral("firefox"));
    QDir().mkpath(profile);
    QFile prefs(profile + "/user.js");
    // If user.js cannot be opened, the browser is still returned, only without these preferences.
    if (prefs.open(QIODevice::WriteOnly)) {
        for (const char *pref : { R"("browser.shell.checkDefaultBrowser", false)",
                 R"("browser.startup.homepage_override.mstone", "ignore")",
                 R"("startup.homepage_welcome_url", "")", R"("browser.aboutwelcome.enabled", false)",
                 R"("datareporting.policy.dataSubmissionEnabled", false)",
                 R"("toolkit.telemetry.reportingpolicy.firstRun", false)",
                 R"("browser.urlbar.autoFill", false)", R"("browser.search.suggest.enabled", false)",
                 R"("browser.urlbar.suggest.searches", false)",
                 R"("network.captive-portal-service.enabled", false)",
                 R"("network.connectivity-service.enabled", false)", R"("app.update.auto", false)",
                 R"("browser.sessionstore.resume_from_crash", false)", R"("browser.tabs.warnOnClose", false)",
                 R"("extensions.autoDisableScopes", 15)" })
            prefs.write(QByteArray("user_pref(") + pref + ");\n");
    }
    // --no-remote and --new-instance keep the launch from handing the URL to a Firefox that is
    // already running.
    return std::make_unique<TitledApplication>("firefox-esr",
        QStringList { "--no-remote", "--new-instance", "--profile", profile, pageUrl(folder) });
}

std::unique_ptr<TitledApplication> chromium(const QString &folder)
{
    QStringList arguments { "--no-first-run", "--no-default-browser-check", "--password-store=basic",
        "--user-data-dir=" + QDir(folder).filePath(QStringLiteral("chromium")), "--disable-gpu",
        "--disable-background-networking" };
    // Chromium refuses to start as root while its sandbox is on, so the sandbox is turned off only
    // in that case.
    if (::geteuid() == 0)
        arguments << "--no-sandbox";
    return std::make_unique<TitledApplication>("chromium", arguments << pageUrl(folder));
}

} // namespace

bool BrowserPage::write(const QString &folder)
{
    QFile file(QDir(folder).filePath(PageName));
    // True only when the whole page was written.
    return file.open(QIODevice::WriteOnly) && file.write(Page) == Page.size();
}

std::unique_ptr<TitledApplication> BrowserPage::open(Browser browser, const QString &folder)
{
    return browser == Browser::Firefox ? firefox(folder) : chromium(folder);
}

QRegularExpression BrowserPage::title(Browser browser)
{
    // Anchored at both ends: the page's "T:" prefix first and the browser's name last. Windows of
    // other pages or of the browser's start screens do not match.
    return QRegularExpression(browser == Browser::Firefox ? QStringLiteral("^T:.*Mozilla Firefox$")
                                                          : QStringLiteral("^T:.*Chromium$"));
}

QString BrowserPage::text(const QString &title)
{
    // \S* stops at the first space. For example, the title "T:a%20b - Chromium" yields "a%20b",
    // which decodes to "a b". A title without "T:" gives an empty capture and so an empty string.
    static const QRegularExpression encoded(QStringLiteral("^T:(\\S*)"));
    return QUrl::fromPercentEncoding(encoded.match(title).captured(1).toUtf8());
}
