#pragma once

#include "core/data/breakpointtable.h"
#include "gui/host/controllercontext.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class CorrectionPlot;
class PositionView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// The breakpoint editor. It works on a private copy of the setup document's
// breakpoint table and writes it back only on OK; the only thing it sends to
// the unit is its linearity toggle, a job on the line. Created for each
// showing and discarded when closed.
class BreakpointEditor : public QDialog
{
    Q_OBJECT
public:
    using Rows = std::array<std::array<double, 2>, BreakpointTable::MaxPoints>;

    // Loads the editor: linearity label, unit caption and working copy.
    // Over the boxes' window; `position` gives the live position.
    BreakpointEditor(const ControllerContext &context, PositionView &position);

    // Places the editor next to the boxes' window and shows it modally.
    static void showOver(const ControllerContext &context, PositionView &position);
    // Outer top-left for an editor of outer size `editor` beside a main
    // window with outer frame `main`: just left of it when there is room
    // left of the main window, else centred on it; centred vertically; then
    // moved as little as needed to lie on `screen` where it fits.
    static QPoint placement(const QRect &main, const QSize &editor, const QRect &screen);

    // "####0.00000" right-aligned in 11 characters, "   -->   ", the same.
    static QString listLine(double raw, double corrected);
    // The largest whole number not above the text's leading number + 0.5,
    // as "####0.00000".
    static QString nearestWhole(const QString &text);

    int editedCount() const { return m_editedCount; }
    const Rows &editedPoints() const { return m_editedPoints; }
    // True from the linearity toggle's click until its requests are out:
    // the buttons are off and the editor does not close.
    bool isHeld() const { return m_held; }
    QTimer *positionTimer() const { return m_positionTimer; }
    // The working copy's correction, drawn beside the list.
    CorrectionPlot *correctionPlot() const { return m_plot; }

public slots:
    // One tick of the editor's timer: copies the read-out and the nearest
    // whole value into the boxes that follow them, and marks the read-out's
    // position on the plot while it is live.
    void tick();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createEntryControls();
    void createButtons();
    QPushButton *addButton(const QString &name, const QString &caption, int left, int top,
                           int width, const QString &tooltip);
    void fitCaptions();
    void load();
    QString unitCaption() const;
    QString currentPosition() const;
    std::optional<double> livePosition() const;
    void showCurve();

    void addpointClicked();
    QString refusal(double raw, double corr, int place) const;
    int insertionPlace(double raw) const;
    void removepointClicked();
    void removeRow(int row);
    void removeallpointsClicked();
    void okbuttonClicked();
    void linbuttonClicked();
    void toggleLinearity();
    void showLinearity(int linearity);
    void setHeld(bool held);
    void usecurrentToggled(bool ticked);
    void usenearestToggled(bool ticked);
    void rawposnChanged();

    ControllerContext m_context;
    PositionView &m_position;
    int m_editedCount = 0;
    Rows m_editedPoints {};
    bool m_held = false;

    QListWidget *m_pointList = nullptr;
    QLineEdit *m_rawPositionEdit = nullptr;
    QCheckBox *m_useCurrentCheck = nullptr;
    QLineEdit *m_correctedPositionEdit = nullptr;
    QCheckBox *m_useNearestCheck = nullptr;
    QPushButton *m_addPointButton = nullptr;
    QPushButton *m_removePointButton = nullptr;
    QPushButton *m_removeAllPointsButton = nullptr;
    QPushButton *m_linearityButton = nullptr;
    QLabel *m_linearityLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTimer *m_positionTimer = nullptr;
    CorrectionPlot *m_plot = nullptr;
};
