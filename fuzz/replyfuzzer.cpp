// Feeds the paths that read the unit's replies with whatever a unit might
// send: identification, then (for a unit that was found) the upload, position
// ticks and, when asked, the zero operation, all over one FuzzChannel.
//
// Input: one option byte, then the script of FuzzChannel.
//   bit 0 of the option byte: the limits page is shown during the ticks;
//   bit 1: the zero operation runs after the ticks.
// Text seeds use "0" to "3" as the option byte.

#include "fuzzchannel.h"
#include "fuzzcheck.h"

#include "core/link/replyframe.h"
#include "core/data/breakpointtable.h"
#include "core/position/positionformat.h"
#include "core/position/positionpoller.h"
#include "core/position/zerooperation.h"
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/startup/identifier.h"
#include "core/transfer/commandset.h"
#include "core/transfer/transferprogress.h"
#include "core/transfer/upload.h"

#include <cstddef>
#include <cstdint>

namespace {

const QString node = QStringLiteral("1");
constexpr int commport = 1;
// Bounds the polling for one input, however long its script; what the ticks leave unread is still
// there for the zero operation.
constexpr int maxTicks = 64;
// 7 general, 1 enable, 3 transducer, 15 limits, 2 quadrature, 6 multimagnet,
// 3 dual analog, the breakpoint count and 101 breakpoints.
constexpr int maxUploadRequests = 139;

// Checks that the progress a transfer reports stays sensible.
class ProgressCheck : public TransferProgress
{
public:
    void setRange(int minimum, int maximum) override
    {
        fuzzCheck(minimum == 0 && maximum >= 1 && maximum <= BreakpointTable::MaxPoints,
                  "progress range is 0..1 to 0..101");
    }
    void setValue(int value) override
    {
        fuzzCheck(value >= 0 && value <= BreakpointTable::MaxPoints, "progress value in range");
    }
};

// Checks a result against itself and against the channel. FuzzChannel starts with a write delay of
// 0, so a 0 after a failed identification shows that none was left set, and after a successful one
// the channel must hold the very delay the result reports.
void checkIdentification(const Identification &id, const FuzzChannel &channel)
{
    using namespace DeviceType;
    if (!id.found) {
        fuzzCheck(id.qmxtype == 0 && id.caption.isEmpty(),
                  "nothing is kept of a failed identification");
        fuzzCheck(channel.writedelay() == 0, "a failed identification sets no write delay");
        return;
    }
    fuzzCheck(id.writedelay == 15 || id.writedelay == 25 || id.writedelay == 200,
              "write delay is 15, 25 or 200 ms");
    fuzzCheck(channel.writedelay() == id.writedelay, "the line gets the write delay");
    fuzzCheck(id.enable >= 0 && id.enable <= 2, "enable kind is 0, 1 or 2");
    // Bits 0 to 6 may be set; a type of 0x80, for example, ends the run.
    fuzzCheck((id.qmxtype & ~0x7F) == 0, "only known device type bits");
    fuzzCheck(!(has(id.qmxtype, typessi) && has(id.qmxtype, typequad)), "one model letter");
    const bool startStop = !has(id.qmxtype, typessi) && !has(id.qmxtype, typequad);
    fuzzCheck(startStop || !has(id.qmxtype, typerecirc),
              "recirculations only on a start/stop unit");
    fuzzCheck(id.caption.startsWith(QStringLiteral("QMX Tervane - COM1: ")),
              "caption names the port");
    fuzzCheck(ReplyFrame::isText(id.versionReply.toLatin1()),
              "a unit is found only from a version reply that is text");
}

// Runs the upload over the rest of the script and compares the table with a copy taken before.
// Values read from the unit may be odd, but they must fit the table, and each setup field must
// hold text or the time-out word.
void upload(FuzzChannel &channel, const Identification &id, SetupRecord &record,
            BreakpointTable &table)
{
    const BreakpointTable before = table;
    // The channel's request list already holds those of the identification, so the upload's share
    // is the difference from this count.
    const qsizetype sent = channel.requests().size();
    ProgressCheck progress;
    Upload up(channel, node, id.qmxtype, id.enable);
    up.setProgress(&progress);
    // An empty sleep keeps the upload's pauses from slowing the fuzzing.
    up.setSleep([](int) {});
    up.run(record, table);

    fuzzCheck(table.numpts >= 0 && table.numpts <= BreakpointTable::MaxPoints,
              "breakpoint count fits the table");
    // The caller fills in two points beforehand, so clearing or overwriting them on a unit without
    // linearization shows up here.
    if (!DeviceType::has(id.qmxtype, DeviceType::typelinear))
        fuzzCheck(table.numpts == before.numpts && table.linpoints == before.linpoints,
                  "the table changes only on units with linearization");
    fuzzCheck(table.linearity == before.linearity, "the upload leaves the linearity state");
    fuzzCheck(channel.requests().size() - sent <= maxUploadRequests,
              "no more reads than the unit has");
    // A failed read leaves the error word, which the window shows as such.
    for (const SetupValue &value : CommandSet::setupValues()) {
        const QString &field = value.field(record);
        fuzzCheck(ReplyFrame::isText(field.toLatin1()) || field == Channel::TimeoutText,
                  "no field holds a reply that is not text");
    }
}

// "-"? digits "." exactly `places` digits, one blank; never a minus before zero.
bool isReadout(const QString &text, int places)
{
    // With 2 places, "-1.25 " has its sign end at 1, its point at 2 and a size of 2 + 2 + 2 = 6,
    // so it passes. "-0.00 " has the right shape but no digit other than zero, so its minus makes
    // it fail. With 0 places the point is still required, as in "3. ".
    const qsizetype sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // A missing point gives -1 and is refused here too, as is a point with no digit before it, as
    // in ".50 " or "-.50 ".
    if (point <= sign || text.size() != point + places + 2 || !text.endsWith(QLatin1Char(' ')))
        return false;
    bool nonZero = false;
    for (qsizetype i = sign; i < text.size() - 1; ++i) {
        const QChar c = text.at(i);
        if (i == point)
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        nonZero = nonZero || c != QLatin1Char('0');
    }
    return sign == 0 || nonZero;
}

void poll(FuzzChannel &channel, const SetupRecord &record, bool limitsSelected)
{
    PositionPoller poller(channel, node);
    const int places = PositionFormat::decimalPlaces(record.Places);
    fuzzCheck(places >= 0 && places <= PositionFormat::MaxPlaces, "decimal places in range");
    // Once the script is used up every request times out, so further ticks would bring nothing
    // new. This is tested between ticks, so one tick may still run past the end.
    for (int i = 0; i < maxTicks && !channel.exhausted(); ++i) {
        const PositionPoller::Tick tick = poller.tick(record.Places, limitsSelected);
        if (tick.readout)
            fuzzCheck(isReadout(*tick.readout, places),
                      "read-out is a fixed-point number and a blank");
        fuzzCheck(tick.limitindex >= -1 && tick.limitindex <= 4, "limit index -1..4");
        fuzzCheck(limitsSelected || tick.limitindex == -1, "no limit poll off the limits page");
        // An index of -1 stands for a tick without a limit poll, and such a tick must report the
        // state as unchanged.
        fuzzCheck(tick.limitindex >= 0 || tick.limitState == PositionPoller::LimitState::Unchanged,
                  "no limit state without a limit poll");
    }
}

// Runs the zero operation and checks the offset only when it reports success; that the other
// fields are untouched is checked after a failure as well.
void zero(FuzzChannel &channel, SetupRecord &record)
{
    SetupRecord others = record;
    ZeroOperation operation(channel, node);
    operation.setSleep([](int) {});
    const bool done = operation.run(record) == ZeroOperation::Outcome::Zeroed;
    if (done) {
        // An empty offset becomes a null character, which matches none of the allowed first
        // characters and so fails the check instead of reading past the string.
        const QChar first = record.Offset.isEmpty() ? QChar() : record.Offset.at(0);
        fuzzCheck(first.isDigit() || first == QLatin1Char('-') || first == QLatin1Char('.'),
                  "a zero that worked leaves a number as the offset");
        // With dirsense "NEG" the whole-number-text check is waived, and only the first character
        // of the offset is checked.
        fuzzCheck(record.dirsense == QLatin1String("NEG") || ZeroOperation::isPosition(record.Offset),
                  "a zero that worked took its offset from a whole number text");
    }
    // Copying the new offset into the earlier record leaves the comparison to find a change in any
    // other field.
    others.Offset = record.Offset;
    fuzzCheck(others == record, "the zero changes no field but the offset");
}

// Looks back over the whole run, so it covers the requests of every stage that ran, including a
// failed identification.
void checkLine(const FuzzChannel &channel)
{
    for (const QString &request : channel.requests()) {
        fuzzCheck(request.startsWith(QLatin1Char('$') + node), "requests go to the node");
        fuzzCheck(!request.contains(QLatin1Char('\r')), "no CR inside a request");
    }
    fuzzCheck(channel.log().text().size() <= CommLog::MaxLength, "the log keeps its cap");
}

} // namespace

// Takes one input through all stages on a single channel, so each stage reads on where the one
// before stopped in the script. Channel, record and table are made anew for each call, so none of
// their contents carry over to the next input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // An empty input has no option byte to read.
    if (size == 0)
        return 0;
    // Only the two low bits count, which is why text digits work: "0" is 0x30 and sets neither,
    // "3" is 0x33 and sets both.
    const unsigned options = data[0];
    FuzzChannel channel(QByteArray(reinterpret_cast<const char *>(data) + 1,
                                   static_cast<qsizetype>(size - 1)));
    const Identification id = Identifier::identify(channel, node, commport, [](const QString &) {});
    checkIdentification(id, channel);
    if (id.found) {
        SetupRecord record;
        BreakpointTable table;
        // Two known points give the upload something to preserve, which its check on units without
        // linearization relies on.
        table.numpts = 2;
        table.linpoints[0] = {1.5, 1.25};
        table.linpoints[1] = {2.5, 2.75};
        upload(channel, id, record, table);
        poll(channel, record, options & 1u);
        if (options & 2u)
            zero(channel, record);
    }
    checkLine(channel);
    return 0;
}
