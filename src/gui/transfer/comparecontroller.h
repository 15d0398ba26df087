#pragma once

#include "core/setup/setupcomparison.h"
#include "gui/host/controllercontext.h"
#include "gui/transfer/comparedialog.h"

#include <QObject>
#include <QPointer>


// "&Compare with QMX" and "Co&mpare with File...": reads the other setup
// (the unit's by an upload into a fresh record and table as a job on the
// line, or a setup file) and lists it against what the editor shows, in the
// editor's units. Neither the editor nor the document changes. One dialog,
// kept and refilled; a double-click on a row shows that field's page with
// the focus in its box.
class CompareController : public QObject
{
    Q_OBJECT
public:
    explicit CompareController(const ControllerContext &context, QObject *parent = nullptr);

public slots:
    void compareWithUnit();
    void compareWithFile();

public:
    // The dialog of the last comparison; nullptr before the first one.
    CompareDialog *dialog() const { return m_dialog; }
    // Shows the page of `field` (a breakpoint row: the linearization page)
    // and puts the focus in its control.
    void showField(const QString &field, int point);

private:
    struct UnitResult;

    void unitRead(const UnitResult &result);
    // The editor as it stands, without touching the document.
    SetupRecord editorRecord() const;
    // `incomplete`: what ComparisonText::incomplete() says of the reading.
    void show(const QList<SetupComparison::Row> &rows, const QString &otherName,
              const QString &incomplete = QString());
    ControllerContext m_context;
    QPointer<CompareDialog> m_dialog;
};
