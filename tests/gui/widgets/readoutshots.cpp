// Saves pictures of the position read-out: the main window showing a long
// negative position, and the read-out alone with values from short to far
// too long, for looking at them at different resolutions:
//   QT_QPA_PLATFORM=offscreen QT_FONT_DPI=192 readoutshots docs/readout-192dpi
#include "gui/link/commloghost.h"
#include "core/position/positionformat.h"
#include "gui/mainwindow/mainwindow.h"
#include "core/startup/session.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
// The read-out with each value below the one before.
QPixmap values(QLabel *readout)
{
    const QList<QPair<const char *, const char *>> shown {
        {"12.3456", "3"}, {"-12.345678", "6"}, {"-12345.678", "6"},
        {"-123456789012.345678", "6"}, {"-123456789012345678901234.5", "6"}};
    const qreal ratio = readout->devicePixelRatioF();
    const int gap = 4;
    QPixmap strip(QSize(readout->width(), shown.size() * (readout->height() + gap)) * ratio);
    strip.setDevicePixelRatio(ratio);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    int top = 0;
    for (const auto &[reply, places] : shown) {
        readout->setText(*PositionFormat::readout(QString::fromLatin1(reply),
                                                  QString::fromLatin1(places)));
        painter.drawPixmap(0, top, readout->grab());
        top += readout->height() + gap;
    }
    return strip;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/readout");
    Session session;
    CommLogHost log;
    MainWindow child(session, log);
    UnitIdentity unit;
    unit.qmxtype = 0x01;
    unit.enable = 1;
    child.document().setIdentity(unit);
    SetupRecord r;
    r.Units = QStringLiteral("MM");
    r.Offset = QStringLiteral("-12.5");
    r.QmxScale = QStringLiteral("1.0");
    r.Places = QStringLiteral("6");
    r.enableflag = QStringLiteral("PANEL");
    r.RemoteZero = QStringLiteral("USER");
    r.ZeroMode = QStringLiteral("1");
    child.document().loadFromUnit(r, {});
    child.updateBoxes();
    // The tabs of a start/stop unit with limits, as start-up leaves them.
    for (const char *key : {"ssi", "quad"})
        child.removeTab(QString::fromLatin1(key));
    child.positionReadout()->setText(*PositionFormat::readout(QStringLiteral("-12345.678"), r.Places));
    child.show();
    QApplication::processEvents();
    child.grab().save(prefix + QStringLiteral(".png"));
    values(child.positionReadout()).save(prefix + QStringLiteral("-values.png"));
    return 0;
}
