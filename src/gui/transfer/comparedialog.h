#pragma once

#include "core/setup/setupcomparison.h"

#include <QDialog>
#include <QList>

class ComparisonText;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The editor's setup side by side with another one (the unit's, a file's),
// field by field: the differences first, each marked in words and in the
// palette's highlight colour. Not modal, so that the user can go on working
// in the editor; double-clicking a row asks for that field in the editor.
class CompareDialog : public QDialog
{
    Q_OBJECT
public:
    enum Column { MarkerColumn, CaptionColumn, MineColumn, OtherColumn, ColumnCount };

    explicit CompareDialog(QWidget *parent = nullptr);

    // Shows `rows` (in the order given) against the side called `otherName`
    // ("QMX", a file's name). `incomplete`, when not empty, says that not
    // every value was read, and leads the summary.
    void setRows(const QList<SetupComparison::Row> &rows, const ComparisonText &text,
                 const QString &otherName, const QString &incomplete = QString());

    QTreeWidget *rowTable() const { return m_rowTable; }
    QLabel *summaryLabel() const { return m_summaryLabel; }

signals:
    // A row was double-clicked: its record field, or for a breakpoint row
    // an empty field and the row's point (0 the count).
    void fieldActivated(const QString &field, int point);

private:
    static QString summary(int differences, const QString &otherName,
                           const QString &incomplete);
    void addRow(const SetupComparison::Row &row, const ComparisonText &text);
    void markDifference(QTreeWidgetItem *item) const;
    void onItemActivated(QTreeWidgetItem *item);

    QLabel *m_summaryLabel;
    QTreeWidget *m_rowTable;
};
