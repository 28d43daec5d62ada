/*
 * Builds the EDI export dialog around a band factor edit of its own and turns its state into an
 * EdiOptions. The constructor creates the controls between the shared head and foot and then lays
 * them out. The inherited FormShow() only proposes the file, so dates given to setDateRange()
 * before the dialog is shown stay. options() leaves out the target file, which is read through
 * fileName().
 */
#include "TExportEDI.h"

#include "ClearableDateEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <limits>

namespace {

// The band factor: whatever whole number the contest's rules ask for. Text that is not a
// whole number when the edit is left (an emptied edit, a lone minus) counts as 0, rather than
// silently going back to the number before.
class BandFactorEdit : public QSpinBox
{
public:
    explicit BandFactorEdit(QWidget* parent)
        : QSpinBox(parent)
    {
        // QSpinBox would otherwise limit the value to 0 to 99. The range has to include 0, the
        // value fixup() puts in.
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    void fixup(QString& input) const override { input = QStringLiteral("0"); }
};

} // namespace

TExportEDI::TExportEDI(const ExportDialogContext& context, QWidget* parent)
    : ExportDialog(
        QStringLiteral("ExportEDI"), fileFilter(), QStringLiteral("edi"), context, parent)
{
    setWindowTitle(QStringLiteral("ExportEDI"));
    createHead();
    QLabel* lbDateBegin = newLabel(QStringLiteral("lbDateBegin"));
    m_dpeBegin = new ClearableDateEdit(QStringLiteral("dpeBegin"), this);
    QLabel* lbDateEnd = newLabel(QStringLiteral("lbDateEnd"));
    m_dpeEnd = new ClearableDateEdit(QStringLiteral("dpeEnd"), this);
    QLabel* lbFactor = newLabel(QStringLiteral("lbFactor"));
    m_spBandFactor = new BandFactorEdit(this);
    m_spBandFactor->setObjectName(QStringLiteral("spBandFactor"));
    m_spBandFactor->setValue(1);
    QLabel* lbCategory = newLabel(QStringLiteral("lbCategory"));
    m_cbCategory = newList(QStringLiteral("cbCategory"), EdiOptions::categories());
    createFoot(QStringLiteral("lbFormatEDI"));

    QGridLayout* grid = startLayout();
    // Rows 0 to 2 belong to the file and the contest name. Each cell is two rows high, so the
    // dates fill 3 and 4, the factor and the category 5 and 6, and the foot comes at 7.
    addCell(grid, 3, 0, lbDateBegin, m_dpeBegin);
    addCell(grid, 3, 1, lbDateEnd, m_dpeEnd);
    addCell(grid, 5, 0, lbFactor, m_spBandFactor);
    addCell(grid, 5, 1, lbCategory, m_cbCategory);
    finishLayout(grid, 7);
}

void TExportEDI::setDateRange(const QDate& begin, const QDate& end)
{
    m_dpeBegin->setSelectedDate(begin);
    m_dpeEnd->setSelectedDate(end);
}

EdiOptions TExportEDI::options() const
{
    EdiOptions o;
    o.contestName = contestName();
    o.begin = m_dpeBegin->selectedDate();
    o.end = m_dpeEnd->selectedDate();
    o.bandFactor = m_spBandFactor->value();
    o.category = m_cbCategory->currentIndex() < 0 ? QString() : m_cbCategory->currentText();
    o.openFileAfterExport = openFileAfterExport();
    return o;
}
