/*
 * Lists comparison rows in a four-column table under a summary line. setRows() refills everything
 * on each call, so one dialog serves any number of comparisons: it clears the table, adds the rows
 * through addRow() and words the summary from the count of differences. Each item carries its
 * field and point as hidden data, which onItemActivated() reads back and emits for the owner to
 * act on; the dialog itself never touches the editor.
 */
#include "gui/transfer/comparedialog.h"

#include "gui/transfer/comparisontext.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Both values are stored on the caption column, and reading them from another column would give an
// empty field and point 0.
constexpr int FieldRole = Qt::UserRole;
constexpr int PointRole = Qt::UserRole + 1;
} // namespace

CompareDialog::CompareDialog(QWidget *parent)
    : QDialog(parent), m_summaryLabel(new QLabel(this)), m_rowTable(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("compareDialog"));
    setWindowTitle(tr("Compare"));
    m_summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    m_summaryLabel->setWordWrap(true);
    m_rowTable->setObjectName(QStringLiteral("rowTable"));
    m_rowTable->setRootIsDecorated(false);
    m_rowTable->setUniformRowHeights(true);
    m_rowTable->setAlternatingRowColors(true);
    m_rowTable->setColumnCount(ColumnCount);
    m_rowTable->header()->setStretchLastSection(true);
    m_rowTable->setToolTip(tr("Double-click a row to show that setting in the editor."));
    // Qt also emits itemActivated for the Enter key, so a row can be followed without the mouse.
    connect(m_rowTable, &QTreeWidget::itemActivated, this, &CompareDialog::onItemActivated);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button arrives as rejected(). That hides the dialog
    // without deleting it, and it can be shown again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summaryLabel);
    layout->addWidget(m_rowTable, 1);
    layout->addWidget(buttons);
    // Room for the longest captions and two values side by side.
    const QFontMetrics metrics(font());
    resize(metrics.averageCharWidth() * 80, metrics.height() * 28);
}

void CompareDialog::setRows(const QList<SetupComparison::Row> &rows, const ComparisonText &text,
                            const QString &otherName, const QString &incomplete)
{
    setWindowTitle(tr("Compare with %1").arg(otherName));
    // clear() deletes the items but leaves the header, whose last label must follow the new other
    // side.
    m_rowTable->clear();
    m_rowTable->setHeaderLabels({tr("Match"), tr("Setting"), tr("Editor"), otherName});
    for (const SetupComparison::Row &row : rows)
        addRow(row, text);
    // Counted from the rows, so rows that were merely not read do not have to be told apart here;
    // `incomplete` speaks for them.
    m_summaryLabel->setText(summary(SetupComparison::differenceCount(rows), otherName, incomplete));
    // The last column is left out because the header stretches it over the remaining width.
    for (int column = 0; column < ColumnCount - 1; ++column)
        m_rowTable->resizeColumnToContents(column);
    // The keyboard starts at the first row, without a selection hiding its
    // marking.
    if (m_rowTable->topLevelItemCount() > 0)
        m_rowTable->setCurrentItem(m_rowTable->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

QString CompareDialog::summary(int differences, const QString &otherName,
                               const QString &incomplete)
{
    // With an incomplete reading, the wording is confined to the values that were read, so that
    // zero differences does not sound like two equal setups.
    if (!incomplete.isEmpty()) {
        if (differences == 0)
            return incomplete + u' ' + tr("No differences among the values that were read.");
        if (differences == 1)
            return incomplete + u' '
                + tr("1 difference among the values that were read, listed first.");
        return incomplete + u' '
            + tr("%1 differences among the values that were read, listed first.")
                  .arg(differences);
    }
    if (differences == 0)
        return tr("No differences");
    if (differences == 1)
        return tr("1 difference between the editor and %1, listed first.").arg(otherName);
    // The number goes in before the name. In the other order, a file name containing "%1" would
    // have that part replaced by the number.
    return tr("%1 differences between the editor and %2, listed first.")
        .arg(differences)
        .arg(otherName);
}

void CompareDialog::addRow(const SetupComparison::Row &row, const ComparisonText &text)
{
    // Constructing the item with the tree as parent appends it and hands over ownership, so rows
    // appear in call order and clear() frees them.
    auto *item = new QTreeWidgetItem(m_rowTable);
    item->setText(MarkerColumn, ComparisonText::marker(row));
    item->setText(CaptionColumn, text.caption(row));
    item->setText(MineColumn, text.shown(row, row.mine));
    item->setText(OtherColumn, text.other(row));
    // A breakpoint row is told from a field row by its point, so both values are kept.
    item->setData(CaptionColumn, FieldRole, row.field);
    item->setData(CaptionColumn, PointRole, row.point);
    if (row.differs)
        markDifference(item);
}

// Bold in the palette's highlight colour, which stands out against the
// base colour in light and dark themes alike; the marker says it in words.
void CompareDialog::markDifference(QTreeWidgetItem *item) const
{
    // Starts from the table's own font, so that only the weight changes.
    QFont bold = m_rowTable->font();
    bold.setBold(true);
    const QBrush colour = m_rowTable->palette().brush(QPalette::Highlight);
    for (int column = 0; column < ColumnCount; ++column) {
        item->setFont(column, bold);
        item->setForeground(column, colour);
    }
}

void CompareDialog::onItemActivated(QTreeWidgetItem *item)
{
    // Emits what addRow() stored, not the visible caption, which is translated and would not
    // identify a field.
    if (item)
        emit fieldActivated(item->data(CaptionColumn, FieldRole).toString(),
                            item->data(CaptionColumn, PointRole).toInt());
}
