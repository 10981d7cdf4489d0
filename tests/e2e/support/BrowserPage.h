#pragma once

#include "TitledApplication.h"

#include <QRegularExpression>
#include <QString>
#include <memory>

// A local page whose text area shows its text, URL-encoded, in the window's title, and takes a Tab as a
// text editor does, opened in Firefox ESR or Chromium with a profile of their own: what was typed into
// the page is read from the title, with no help from the browser.
namespace BrowserPage {

enum class Browser { Firefox, Chromium };

// Writes the page into the folder, and starts nothing.
bool write(const QString &folder);
// The browser showing the page of the folder, with its profile there; not started.
std::unique_ptr<TitledApplication> open(Browser browser, const QString &folder);
// The title of the browser's window showing the page.
QRegularExpression title(Browser browser);
// The text area's text as the title shows it.
QString text(const QString &title);

} // namespace BrowserPage
