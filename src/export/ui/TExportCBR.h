#pragma once

#include "CabrilloOptions.h"
#include "ExportDialog.h"

class QDateTimeEdit;
class QPlainTextEdit;

// The Cabrillo export dialog (form ExportCBR): the file, the contest name, the QSO line
// template from the "Cabrillo" folder, the OFFTIME begin and end, the nine category lists
// (nothing chosen until the user picks), the soapbox memo and the open-after-export box.
class TExportCBR : public ExportDialog
{
    Q_OBJECT

public:
    // templateFolders: where the templates are listed from, in order; a name listed from an
    // earlier folder hides the same name in a later one.
    TExportCBR(const ExportDialogContext& context,
        const QStringList& templateFolders,
        QWidget* parent = nullptr);

    // dpeDateBegin and dpeDateEnd: the first and the last QSO of the log.
    void setDateRange(const DateTime& begin, const DateTime& end);

    // What the dialog shows, for the writer. The template is empty when none is chosen.
    CabrilloOptions options() const;

    QComboBox* cbFormat() const { return m_cbFormat; }
    QDateTimeEdit* dpeDateBegin() const { return m_dpeDateBegin; }
    QDateTimeEdit* dpeDateEnd() const { return m_dpeDateEnd; }
    QPlainTextEdit* memEquipment() const { return m_memEquipment; }

    static QString fileFilter() { return QStringLiteral("Cabrillo files|*.cbr|All files|*"); }

protected:
    // Lists the templates, proposes the file, fills the memo with the station's equipment and
    // chooses the first template.
    void FormShow() override;

private:
    QDateTimeEdit* newDateTime(const QString& name);
    void listTemplates();

    QStringList m_templateFolders;
    QComboBox* m_cbFormat = nullptr;
    QDateTimeEdit* m_dpeDateBegin = nullptr;
    QDateTimeEdit* m_dpeDateEnd = nullptr;
    QComboBox* m_cbCAssisted = nullptr;
    QComboBox* m_cbCBand = nullptr;
    QComboBox* m_cbCMode = nullptr;
    QComboBox* m_cbCOperator = nullptr;
    QComboBox* m_cbCPower = nullptr;
    QComboBox* m_cbCStation = nullptr;
    QComboBox* m_cbCTime = nullptr;
    QComboBox* m_cbCTransmiter = nullptr;
    QComboBox* m_cbCOverlay = nullptr;
    QPlainTextEdit* m_memEquipment = nullptr;
};
