#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The maker's web site and the user's default browser.
namespace Browser {

// The maker's web site: QMX_WEBSITE when set, else the built-in address.
QUrl website();
// The address as the link labels show it, without scheme or final "/".
QString websiteText();

// Opens url in the default browser; the outcome is not examined.
void open(const QUrl &url);
void openWebsite();

// Tests record the addresses instead of starting a browser; empty: real again.
using Hook = std::function<void(const QUrl &url)>;
void setHook(Hook hook);

} // namespace Browser
