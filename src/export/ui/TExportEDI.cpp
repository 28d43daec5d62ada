/*
 * Builds the controls of the EDI export dialog on top of ExportDialog, fills them from the log's
 * dates and bands, and reads them back as an EdiOptions. The list of band files is derived, so it
 * is rebuilt whenever the file name or the bands change. The edits in m_kept follow the order of
 * EdiOptions::keptTexts(), and options() pairs the two by position. When the context has settings,
 * a FormStore restores those edits at the end of construction, and storeKeptValues() writes them
 * back.
 */
#include "TExportEDI.h"

#include "ClearableDateEdit.h"
#include "EdiWriter.h"
#include "FileNameEdit.h"
#include "FormStore.h"
#include "LabelledEdit.h"
#include "LngComponents.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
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
        // QSpinBox allows 0 to 99 by default and would clamp larger or negative factors.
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
    // Each edit takes the component name as its object name, which keptEdit() searches for and the
    // store uses in its key.
    for (const auto& [name, field] : EdiOptions::keptTexts())
        m_kept.push_back(new LabelledEdit(QString::fromLatin1(name), this));
    QLabel* lbBandFiles = newLabel(QStringLiteral("lbBandFiles"));
    // Names made from the file and the bands, in no language.
    m_bandFiles = new QLabel(this);
    m_bandFiles->setObjectName(QStringLiteral("BandFiles"));
    // Plain text keeps a file name containing angle brackets from being read as markup.
    m_bandFiles->setTextFormat(Qt::PlainText);
    m_bandFiles->setProperty(LngComponents::kNotTranslated, true);
    createFoot(QStringLiteral("lbFormatEDI"));
    // Connected once m_bandFiles exists, because the slot writes to that label.
    connect(feFile()->lineEdit(), &QLineEdit::textChanged, this, &TExportEDI::showBandFiles);

    QGridLayout* grid = startLayout();
    addCell(grid, 3, 0, lbDateBegin, m_dpeBegin);
    addCell(grid, 3, 1, lbDateEnd, m_dpeEnd);
    addCell(grid, 5, 0, lbFactor, m_spBandFactor);
    addCell(grid, 5, 1, lbCategory, m_cbCategory);
    // The kept values in pairs, each edit with its own label above it.
    for (std::size_t i = 0; i < m_kept.size(); ++i)
        grid->addWidget(m_kept[i], 7 + static_cast<int>(i / 2), static_cast<int>(i % 2));
    // The first free row, with an odd last edit counted as a full row: three edits fill row 7 and
    // the left of row 8, so next is 7 + 4 / 2 = 9.
    const int next = 7 + static_cast<int>((m_kept.size() + 1) / 2);
    addCell(grid, next, 0, lbBandFiles, m_bandFiles, 2);
    finishLayout(grid, next + 2);

    if (context.settings) {
        m_store = std::make_unique<FormStore>(*context.settings, objectName(), nullptr, 0);
        for (LabelledEdit* edit : m_kept) {
            // The lambdas hold bare pointers to the edits. m_store is a member, so it is destroyed
            // before the base class deletes the child widgets.
            m_store->addProperty(StoredProperty::textProperty(
                edit->objectName() + QStringLiteral(".Text"), [edit] { return edit->text(); },
                [edit](const QString& value) { edit->setText(value); }));
        }
        // Restoring comes last, when every edit has been registered with the store.
        m_store->RestoreFormPlacement();
    }
}

// Defined here because the unique_ptr needs the complete FormStore, which the header only
// declares.
TExportEDI::~TExportEDI() = default;

// Returns null when no kept edit has that name; the comparison is case-sensitive.
LabelledEdit* TExportEDI::keptEdit(const QString& name) const
{
    for (LabelledEdit* edit : m_kept) {
        if (edit->objectName() == name)
            return edit;
    }
    return nullptr;
}

void TExportEDI::storeKeptValues()
{
    // A dialog made without settings has no store, so there is nothing to keep.
    if (!m_store)
        return;
    m_store->confirmValues();
    m_store->SaveFormPlacement();
}

void TExportEDI::setBands(const QStringList& labels)
{
    // Stored before the refresh, since bandFiles() reads m_bands.
    m_bands = labels;
    showBandFiles();
}

QStringList TExportEDI::bandFiles() const { return EdiWriter::bandFileNames(fileName(), m_bands); }

void TExportEDI::showBandFiles()
{
    QStringList lines;
    const QStringList files = bandFiles();
    // File i belongs to band i, and the loop ends with the shorter list. Without bands the label
    // is emptied.
    for (qsizetype i = 0; i < files.size() && i < m_bands.size(); ++i)
        lines << m_bands.at(i) + QStringLiteral(": ") + QFileInfo(files.at(i)).fileName();
    m_bandFiles->setText(lines.join(u'\n'));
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
    // With nothing chosen in the list the category is passed on as empty text.
    o.category = m_cbCategory->currentIndex() < 0 ? QString() : m_cbCategory->currentText();
    o.openFileAfterExport = openFileAfterExport();
    // The second half of each pair is a pointer to a member of EdiOptions, so the text of edit i
    // lands in the field listed at i.
    for (std::size_t i = 0; i < m_kept.size(); ++i)
        o.*EdiOptions::keptTexts()[i].second = m_kept[i]->text();
    return o;
}
