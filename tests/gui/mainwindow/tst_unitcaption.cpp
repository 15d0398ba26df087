/*
 * Checks the two texts derived from a UnitIdentity: the window caption, built from the unit on the
 * line and the one whose setup is held, and the model name cut out of a caption. The rows of
 * text_data pair two identities with the caption expected, and text compares them. Everything is
 * computed from plain values, with no window or channel.
 */
#include "gui/mainwindow/unitcaption.h"
#include "core/data/unitidentity.h"

#include <QtTest>

// Lets the data columns carry whole identities from text_data to the QFETCH calls in text.
Q_DECLARE_METATYPE(UnitIdentity)

namespace {
UnitIdentity unit(const char *caption, quint16 qmxtype = 0)
{
    UnitIdentity identity;
    identity.caption = QString::fromLatin1(caption);
    identity.qmxtype = qmxtype;
    return identity;
}
} // namespace

// The caption names the unit on the line, and says when the editor holds
// another unit's setup.
class UnitCaptionTest : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void model();
};

void UnitCaptionTest::text_data()
{
    QTest::addColumn<UnitIdentity>("line");
    QTest::addColumn<UnitIdentity>("held");
    QTest::addColumn<QString>("caption");
    const UnitIdentity r = unit("QMX Tervane - COM1: QMX-R 12/08/04");
    const UnitIdentity s = unit("QMX Tervane - COM1: QMX-S 12/08/04", 2);
    // Shares qmxtype 0 with r and differs only in the caption's date, so the caption text alone
    // must be enough to count as another unit.
    const UnitIdentity rLater = unit("QMX Tervane - COM1: QMX-R 13/01/05");
    QTest::newRow("same unit") << r << r << r.caption;
    QTest::newRow("nothing held yet") << r << UnitIdentity() << r.caption;
    // With one side empty there is nothing to contradict, so the known caption stands without the
    // suffix.
    QTest::newRow("no line yet") << UnitIdentity() << r << r.caption;
    QTest::newRow("neither") << UnitIdentity() << UnitIdentity() << QString();
    QTest::newRow("another model")
        << s << r << QStringLiteral("QMX Tervane - COM1: QMX-S 12/08/04 - the editor holds another "
                                    "unit's setup");
    QTest::newRow("another version text")
        << rLater << r << rLater.caption + QStringLiteral(" - the editor holds another unit's setup");
}

void UnitCaptionTest::text()
{
    QFETCH(UnitIdentity, line);
    QFETCH(UnitIdentity, held);
    QFETCH(QString, caption);
    QCOMPARE(UnitCaption::text(line, held), caption);
}

void UnitCaptionTest::model()
{
    // The model is what follows the port and its colon; a caption without that part comes back
    // whole.
    QCOMPARE(UnitCaption::model(unit("QMX Tervane - COM2: QMX-RR-LA 12/08/04")),
             QStringLiteral("QMX-RR-LA 12/08/04"));
    QCOMPARE(UnitCaption::model(unit("no port")), QStringLiteral("no port"));
}

QTEST_MAIN(UnitCaptionTest)
#include "tst_unitcaption.moc"
