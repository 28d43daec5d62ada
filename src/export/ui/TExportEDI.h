#pragma once

#include "EdiOptions.h"
#include "ExportDialog.h"

#include <memory>
#include <vector>

class ClearableDateEdit;
class FormStore;
class LabelledEdit;
class QSpinBox;

// The EDI export dialog (form ExportEDI): the file, the contest name, the first and the last
// day (either may be cleared), the band factor, the section and the open-after-export box, and
// the file each band of the log is written to.
class TExportEDI : public ExportDialog
{
    Q_OBJECT

public:
    explicit TExportEDI(const ExportDialogContext& context, QWidget* parent = nullptr);
    ~TExportEDI() override;

    // dpeBegin and dpeEnd: the days of the first and the last QSO of the log.
    void setDateRange(const QDate& begin, const QDate& end);
    // The bands of the log, in the order of their first QSOs: each is a file of its own, whose
    // name follows the file named in feFile.
    void setBands(const QStringList& labels);
    // The file of each band, as the export will write them.
    QStringList bandFiles() const;

    // What the dialog shows, for the writer. A cleared day is an invalid date.
    EdiOptions options() const;

    ClearableDateEdit* dpeBegin() const { return m_dpeBegin; }
    ClearableDateEdit* dpeEnd() const { return m_dpeEnd; }
    QSpinBox* spBandFactor() const { return m_spBandFactor; }
    QComboBox* cbCategory() const { return m_cbCategory; }
    QLabel* bandFilesList() const { return m_bandFiles; }
    // The edit of one of EdiOptions::keptTexts(), by its component name.
    LabelledEdit* keptEdit(const QString& name) const;

    // Keeps the values of keptTexts() in the settings file, as the user confirmed them.
    void storeKeptValues();

    static QString fileFilter() { return QStringLiteral("EDI files|*.edi|All files|*"); }

private:
    void showBandFiles();

    QStringList m_bands;
    ClearableDateEdit* m_dpeBegin = nullptr;
    ClearableDateEdit* m_dpeEnd = nullptr;
    QSpinBox* m_spBandFactor = nullptr;
    QComboBox* m_cbCategory = nullptr;
    QLabel* m_bandFiles = nullptr;
    std::vector<LabelledEdit*> m_kept;
    std::unique_ptr<FormStore> m_store;
};
