#pragma once

#include "CabrilloLogFacts.h"
#include "CabrilloOptions.h"
#include "CabrilloTemplate.h"
#include "ExportDialog.h"

#include <optional>

class CodePage;
class LabelledEdit;
class QDateTimeEdit;
class QPlainTextEdit;
class QsoSource;

// The Cabrillo export dialog (form ExportCBR): the file, the contest's id, the QSO line
// template from the "Cabrillo" folder, the contest's start and end, the nine category lists
// (nothing chosen until the user picks), LOCATION, the claimed score, the operators and the
// club, the soapbox memo and the open-after-export box. The chosen template's rules shape it:
// its contest's id is proposed, LOCATION is asked as the contest means it (or not at all), the
// lists offer the values the contest allows, the counted score shows where a typed one would
// go, and OK waits, with a hint naming what is missing, until every value the contest requires
// (the power category always) is there.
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
    // The log the rules count (score, contest id) and the code page templates are read in;
    // without them the log is empty and templates are read in the system's code page.
    void setLog(const QsoSource* records, const CodePage* codePage);

    // What the dialog shows, for the writer. The template is empty when none is chosen.
    CabrilloOptions options() const;
    // The chosen template's rules applied to the log, as the dialog shows them.
    const CabrilloLogFacts& facts() const { return m_facts; }

    QComboBox* cbFormat() const { return m_cbFormat; }
    QDateTimeEdit* dpeDateBegin() const { return m_dpeDateBegin; }
    QDateTimeEdit* dpeDateEnd() const { return m_dpeDateEnd; }
    QPlainTextEdit* memEquipment() const { return m_memEquipment; }
    LabelledEdit* leLocation() const { return m_leLocation; }
    LabelledEdit* leClaimedScore() const { return m_leClaimedScore; }
    LabelledEdit* leOperators() const { return m_leOperators; }
    LabelledEdit* leClub() const { return m_leClub; }
    QComboBox* categoryList(const QString& tag) const;
    // The hint beside OK: what is still missing, or why the template's rules do not read.
    QLabel* lbMissing() const { return m_lbMissing; }

    static QString fileFilter() { return QStringLiteral("Cabrillo files|*.cbr|All files|*"); }

protected:
    // Lists the templates, proposes the file, fills the memo with the station's equipment and
    // chooses the first template.
    void FormShow() override;

private:
    QDateTimeEdit* newDateTime(const QString& name);
    LabelledEdit* newEdit(const QString& name);
    QLabel* newHiddenLabel(const QString& name);
    void listTemplates();
    // Reads the chosen template's rules and shapes the dialog after them.
    void templateChosen();
    // OK and the hint after what is filled in.
    void updateMissing();

    QStringList m_templateFolders;
    const QsoSource* m_records = nullptr;
    const CodePage* m_codePage = nullptr;
    std::optional<CabrilloTemplate> m_template;
    CabrilloRules m_rules = CabrilloRules::defaults();
    CabrilloLogFacts m_facts;
    QString m_rulesError;
    QString m_proposedContest;

    QComboBox* m_cbFormat = nullptr;
    QDateTimeEdit* m_dpeDateBegin = nullptr;
    QDateTimeEdit* m_dpeDateEnd = nullptr;
    std::vector<std::pair<QString, QComboBox*>> m_categories; // tag, list
    std::vector<std::pair<QString, QLabel*>> m_categoryLabels;
    LabelledEdit* m_leLocation = nullptr;
    LabelledEdit* m_leClaimedScore = nullptr;
    LabelledEdit* m_leOperators = nullptr;
    LabelledEdit* m_leClub = nullptr;
    QPlainTextEdit* m_memEquipment = nullptr;
    QLabel* m_lbMissing = nullptr;
    // Texts from the language file that the dialog shows in other places.
    QLabel* m_lbLocationSection = nullptr;
    QLabel* m_lbLocationDistrict = nullptr;
    QLabel* m_lbLocationIsland = nullptr;
    QLabel* m_lbLocationCounty = nullptr;
    QLabel* m_lbMissingInDialog = nullptr;
    QLabel* m_lbMissingInOptions = nullptr;
};
