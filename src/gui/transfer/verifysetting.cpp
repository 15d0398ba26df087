#include "gui/transfer/verifysetting.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

const char *const Key = "transfer/verifyAfterDownload";

// The program names itself only by its application name; it stands for the
// organisation too, so that the file is not filed under "Unknown
// Organization".
QString owner()
{
    return QCoreApplication::applicationName();
}

} // namespace

namespace VerifySetting {

bool isOn()
{
    const QSettings settings(owner(), owner());
    return settings.value(QLatin1String(Key), true).toBool();
}

void set(bool on)
{
    QSettings settings(owner(), owner());
    settings.setValue(QLatin1String(Key), on);
}

} // namespace VerifySetting
