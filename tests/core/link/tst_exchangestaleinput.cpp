#include "core/data/breakpointtable.h"
#include "linkfixture.h"
#include "pausingchannel.h"
#include "core/data/setuprecord.h"
#include "core/startup/identifier.h"
#include "core/startup/nodesearch.h"
#include "core/transfer/commandset.h"
#include "core/transfer/upload.h"

#include <QTest>

namespace {

// What runs over the line in one case.
enum class Operation { Search, Identify, Upload };

// Longer than the exchange's wait, so a reply that comes after the wait gave
// up lands in the pause before the next request, however late the time-out.
constexpr int PauseMs = 200;

QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

} // namespace

Q_DECLARE_METATYPE(Operation)

// Bytes that reach the line after an exchange has finished with it (a reply
// later than the wait, characters after the CR, a second copy of a reply)
// and arrive while no events run must not start the next reply: the next
// exchange throws them away before it sends. Through a real pseudo-terminal,
// with a blocking pause before every request.
class TestStaleInput : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_line.stop(); }

    void staleBytesAreDiscarded_data();
    void staleBytesAreDiscarded();

private:
    static QString run(Operation operation, Channel &channel);
    static QString upload(Channel &channel);

    LinkFixture m_line;
};

void TestStaleInput::staleBytesAreDiscarded_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("expected");

    // Node 1 answers the version request only after the wait: it is not
    // found, and its reply must not make node 2 look present.
    QTest::newRow("version reply after the wait")
        << words("--model R --node 1 --delay 330 --fault-code RV --node 3") << Operation::Search
        << QStringLiteral("found 3");
    // "RE" answered "COMMAND ERROR" behind the LF of the version reply.
    QTest::newRow("LF after each CR") << words("--model R --enable none --trailer \\n --after-gap 100")
                                      << Operation::Identify << QStringLiteral("type 0, enable 0");
    QTest::newRow("each reply twice")
        << words("--model R --twice --after-gap 100") << Operation::Upload
        << QStringLiteral("Rd=POS Ru=IN RP=3 RS=1.0 Rz=NONE RZ=0 RO=0.0 RE=PANEL RG=9.0000");
}

void TestStaleInput::staleBytesAreDiscarded()
{
    QFETCH(QStringList, args);
    QFETCH(Operation, operation);
    START_LINE(m_line, args);
    PausingChannel channel(*m_line.exchange, PauseMs);

    QTEST(run(operation, channel), "expected");
}

QString TestStaleInput::run(Operation operation, Channel &channel)
{
    switch (operation) {
    case Operation::Search: {
        QStringList found;
        for (int node : NodeSearch::run(channel))
            found << QString::number(node);
        return QStringLiteral("found ") + found.join(QLatin1Char(' '));
    }
    case Operation::Identify: {
        const Identification id = Identifier::identify(channel, QStringLiteral("1"), 1);
        return QStringLiteral("type %1, enable %2").arg(id.qmxtype).arg(id.enable);
    }
    case Operation::Upload:
        return upload(channel);
    }
    return QString();
}

// The fields a start/stop unit with a panel enable input has, as read code
// and the value the upload stored for it.
QString TestStaleInput::upload(Channel &channel)
{
    const quint16 qmxtype = 0;
    const qint16 enable = 1;
    SetupRecord record;
    BreakpointTable table;
    Upload(channel, QStringLiteral("1"), qmxtype, enable).run(record, table);
    QStringList fields;
    for (const SetupValue &value : CommandSet::setupValues()) {
        if (value.appliesTo(qmxtype, enable))
            fields << value.readCode + QLatin1Char('=') + value.field(record);
    }
    return fields.join(QLatin1Char(' '));
}

QTEST_GUILESS_MAIN(TestStaleInput)
#include "tst_exchangestaleinput.moc"
