#pragma once

#include "core/setup/setupcomparison.h"
#include "core/transfer/transferbase.h"
#include "gui/host/controllercontext.h"

#include <QObject>
#include <functional>

class Channel;
class TransferReport;
struct UnitIdentity;

// The main window's upload and download: keeps the window to the transfer
// (timer stopped, window disabled, progress bar shown, read-out blanked),
// runs the sequence as a job on the line over copies of the window's setup
// document, and when it is over shows the result: the document's state
// ("Data Current" when everything got across, otherwise "Data Incomplete")
// and a "Warning" box naming what did not. A transfer cut short by a reply
// without end shows an "Error" box.
//
// The upload reads into a copy: a cut upload changes nothing. The download
// never sends a field whose read failed. When the unit on the line is
// another model than the one the editor's setup belongs to, the download
// asks first (No is the default) and the upload sets the window up for the
// unit on the line before it reads.
//
// With "&Verify After Download" on, the download's job reads back every
// field the unit took, after "WP", and a value that comes back otherwise is
// named in the "Warning" box and leaves the document "Data Incomplete".
//
// On the program's threaded line a transfer is still going when upload()
// or download() returns; the window stays live (held, but repainting) and
// its end comes back through the event loop.
class TransferController : public QObject
{
    Q_OBJECT
public:
    explicit TransferController(const ControllerContext &context, QObject *parent = nullptr);

    // The sequences' pauses; Pause::sleep unless replaced (tests record them).
    // Called on the line's thread.
    void setSleep(TransferBase::Sleep sleep) { m_sleep = std::move(sleep); }

    // The box for a transfer that did not fully work, if any: "Error" for a
    // cut one, "Warning" listing what did not get across otherwise, followed
    // by `verifyText` (what the read-back found), which alone also gives one.
    static void showReport(const UserBoxes &boxes, const TransferReport &report,
                           const QString &verifyText = QString());
    // The read-back's part of the "Warning" box: empty without differences.
    static QString verifyText(const UnitIdentity &unit,
                              const QList<SetupComparison::Row> &differences, bool table);

public slots:
    // Reads the unit's setup into the editor.
    void upload();
    // "&Upload from QMX": the same, after asking when the editor holds work
    // the unit does not (No the default).
    void uploadAsked();
    void download();

private:
    struct UnitCopy;
    struct UploadResult;
    struct DownloadResult;

    void uploaded(const UploadResult &result);
    void downloaded(const DownloadResult &result);
    static void readBack(Channel &channel, const UnitCopy &unit, DownloadResult &result);
    UnitCopy unitCopy();
    bool otherUnitOnLine() const;
    bool mayDownloadToOtherUnit();

    ControllerContext m_context;
    TransferBase::Sleep m_sleep;
};
