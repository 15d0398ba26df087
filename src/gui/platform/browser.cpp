/*
 * Resolves the web site's address and opens URLs, either in the desktop's browser or through an
 * installed hook that takes its place.
 */
#include "gui/platform/browser.h"

#include <QDesktopServices>

namespace Browser {
namespace {
Hook &hook()
{
    static Hook h;
    return h;
}
} // namespace

QUrl website()
{
    const QString chosen = qEnvironmentVariable("QMX_WEBSITE");
    // fromUserInput adds a missing scheme, so the variable may hold a bare host name.
    return QUrl::fromUserInput(chosen.isEmpty() ? QStringLiteral("https://www.brelvik.example")
                                                : chosen);
}

QString websiteText()
{
    const QUrl url = website();
    QString text = url.host() + url.path();
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

void open(const QUrl &url)
{
    if (hook()) {
        hook()(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void openWebsite()
{
    open(website());
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

} // namespace Browser
