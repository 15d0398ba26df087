#pragma once

#include "core/setup/setupcomparison.h"
#include "gui/transfer/comparedialog.h"

#include <QObject>
#include <QPointer>

class MainWindow;
class QWidget;

// "&Compare with QMX" and "Compa&re with File...": reads the other setup
// (the unit's by an upload into a fresh record and table as a job on the
// line, or a setup file) and lists it against what the editor shows, in the
// editor's units. Neither the editor nor the document changes. One dialog,
// kept and refilled; a double-click on a row shows that field's page with
// the focus in its box. Owned by the window.
class CompareController : public QObject
{
    Q_OBJECT
public:
    explicit CompareController(MainWindow &window);

    void compareWithUnit();
    void compareWithFile();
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
    QWidget *controlOf(const QString &field) const;

    MainWindow &m_window;
    QPointer<CompareDialog> m_dialog;
};
