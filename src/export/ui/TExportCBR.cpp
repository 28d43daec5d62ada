/*
 * Collects the header values of a Cabrillo export and enables OK only when the chosen template's
 * rules find nothing missing. Choosing a template runs templateChosen, which reads its rules,
 * draws the log's facts with them and refits the contest name, location and category lists. It
 * ends in updateMissing, which changes in the category lists and the line edits also trigger and
 * which checks options() against rules and facts. setLog keeps pointers, so the records and the
 * code page must live as long as the dialog may read them.
 */
#include "TExportCBR.h"

#include "AppError.h"
#include "CabrilloHeader.h"
#include "CodePage.h"
#include "LabelledEdit.h"
#include "LinkLabel.h"
#include "LngComponents.h"
#include "QsoSource.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>

#include <algorithm>

namespace {

QDateTime toEditValue(const DateTime& when)
{
    // Universal time: a local clock would skip the hour that a summer-time change leaves out.
    return QDateTime(when.date(), when.time(), Qt::UTC);
}

QString chosenText(const QComboBox* list)
{
    return list->currentIndex() < 0 ? QString() : list->currentText();
}

// A language-file text with its "%1" filled in.
QString filled(const QLabel* text, const QStringList& names)
{
    // With the names Band and Mode, "Missing: %1" gives "Missing: Band, Mode"; a text without the
    // mark gets the names after a space, so a translation that lost it still shows them.
    QString out = text->text();
    const QString list = names.join(QStringLiteral(", "));
    return out.contains(QStringLiteral("%1")) ? out.replace(QStringLiteral("%1"), list)
                                              : out + u' ' + list;
}

} // namespace

TExportCBR::TExportCBR(
    const ExportDialogContext& context, const QStringList& templateFolders, QWidget* parent)
    : ExportDialog(
        QStringLiteral("ExportCBR"), fileFilter(), QStringLiteral("cbr"), context, parent)
    , m_templateFolders(templateFolders)
{
    setWindowTitle(QStringLiteral("ExportCBR"));
    createHead();
    QLabel* lbFormat = newLabel(QStringLiteral("lbFormat"));
    m_cbFormat = newList(QStringLiteral("cbFormat"), {});
    QLabel* lbDateBegin = newLabel(QStringLiteral("lbDateBegin"));
    m_dpeDateBegin = newDateTime(QStringLiteral("dpeDateBegin"));
    QLabel* lbDateEnd = newLabel(QStringLiteral("lbDateEnd"));
    m_dpeDateEnd = newDateTime(QStringLiteral("dpeDateEnd"));

    // In the order the header writes them.
    const std::pair<const char*, const char*> categories[] = {
        { "lbCategoryAssisted", "cbCAssisted" },
        { "lbCBand", "cbCBand" },
        { "lbCMode", "cbCMode" },
        { "lbCOperator", "cbCOperator" },
        { "lbCPower", "cbCPower" },
        { "lbCStation", "cbCStation" },
        { "lbCTime", "cbCTime" },
        { "lbCTransmiter", "cbCTransmiter" },
        { "lbCOverlay", "cbCOverlay" },
    };
    // Paired with categories by position: the loop runs over categories and reads tags at the same
    // index, so an entry added to one needs its counterpart in the other.
    const char* tags[] = { "CATEGORY-ASSISTED", "CATEGORY-BAND", "CATEGORY-MODE",
        "CATEGORY-OPERATOR", "CATEGORY-POWER", "CATEGORY-STATION", "CATEGORY-TIME",
        "CATEGORY-TRANSMITTER", "CATEGORY-OVERLAY" };
    for (std::size_t i = 0; i < std::size(categories); ++i) {
        const QString tag = QString::fromLatin1(tags[i]);
        QLabel* label = newLabel(QString::fromLatin1(categories[i].first));
        QComboBox* list
            = newList(QString::fromLatin1(categories[i].second), CabrilloCategories::values(tag));
        m_categoryLabels.emplace_back(tag, label);
        m_categories.emplace_back(tag, list);
        // Connected only after newList has filled the list and cleared its choice, so neither
        // change reaches updateMissing, which uses controls that are not made yet.
        connect(list, &QComboBox::currentIndexChanged, this, &TExportCBR::updateMissing);
    }
    m_leLocation = newEdit(QStringLiteral("leLocation"));
    m_leClaimedScore = newEdit(QStringLiteral("leClaimedScore"));
    // A bare whole number, as sponsors publish it.
    m_leClaimedScore->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,12}")), m_leClaimedScore));
    m_leOperators = newEdit(QStringLiteral("leOperators"));
    m_leClub = newEdit(QStringLiteral("leClub"));
    QLabel* lbEquipment = newLabel(QStringLiteral("lbEquipment"));
    m_memEquipment = new QPlainTextEdit(this);
    m_memEquipment->setObjectName(QStringLiteral("memEquipment"));
    m_memEquipment->setTabChangesFocus(true);
    m_memEquipment->setFixedHeight(m_memEquipment->fontMetrics().lineSpacing() * 4 + 12);
    m_lbMissing = newLabel(QStringLiteral("lbMissing"));
    m_lbMissing->setWordWrap(true);
    // Room for two lines, so that the dialog keeps its size as the hint comes and goes.
    m_lbMissing->setMinimumHeight(m_lbMissing->fontMetrics().lineSpacing() * 2);
    // Its text is made from the texts below, each time a value changes.
    m_lbMissing->setProperty(LngComponents::kNotTranslated, true);
    // These labels stay hidden: they hold the texts that templateChosen uses as the location's
    // placeholder and updateMissing as the patterns of its hint.
    m_lbLocationSection = newHiddenLabel(QStringLiteral("lbLocationSection"));
    m_lbLocationDistrict = newHiddenLabel(QStringLiteral("lbLocationDistrict"));
    m_lbLocationIsland = newHiddenLabel(QStringLiteral("lbLocationIsland"));
    m_lbLocationCounty = newHiddenLabel(QStringLiteral("lbLocationCounty"));
    m_lbMissingInDialog = newHiddenLabel(QStringLiteral("lbMissingInDialog"));
    m_lbMissingInOptions = newHiddenLabel(QStringLiteral("lbMissingInOptions"));
    createFoot(QStringLiteral("lbFormatCBR"));

    // Three columns keep the dialog low enough for a small screen.
    QGridLayout* grid = startLayout(3);
    // startLayout has used rows 0 to 2; from here each addCell takes two rows, so row moves on by
    // 2.
    int row = 3;
    addCell(grid, row, 0, lbFormat, m_cbFormat, 3);
    row += 2;
    addCell(grid, row, 0, lbDateBegin, m_dpeDateBegin);
    addCell(grid, row, 1, lbDateEnd, m_dpeDateEnd);
    // A LabelledEdit brings its own label, so it spans both rows of the cells beside it.
    grid->addWidget(m_leClaimedScore, row, 2, 2, 1);
    row += 2;
    // The categories three to a row.
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        addCell(
            grid, row, static_cast<int>(i % 3), m_categoryLabels[i].second, m_categories[i].second);
        // The nine categories start at rows 7, 9 and 11, and the third of each row moves on,
        // leaving 13 for the next controls. A count that three does not divide would leave the
        // last row without that step.
        if (i % 3 == 2)
            row += 2;
    }
    grid->addWidget(m_leLocation, row, 0, 2, 1);
    grid->addWidget(m_leOperators, row, 1, 2, 1);
    grid->addWidget(m_leClub, row, 2, 2, 1);
    row += 2;
    addCell(grid, row, 0, lbEquipment, m_memEquipment, 3);
    row += 2;
    finishLayout(grid, row, m_lbMissing);

    connect(m_cbFormat, &QComboBox::currentIndexChanged, this, &TExportCBR::templateChosen);
    for (LabelledEdit* edit :
        { leContestName(), m_leLocation, m_leClaimedScore, m_leOperators, m_leClub })
        connect(edit->lineEdit(), &QLineEdit::textChanged, this, &TExportCBR::updateMissing);
    // The template list is still empty here, so this sets up the default rules and the first state
    // of OK.
    templateChosen();
}

QDateTimeEdit* TExportCBR::newDateTime(const QString& name)
{
    auto* edit = new QDateTimeEdit(this);
    edit->setObjectName(name);
    // Matches the UTC values of toEditValue, so the edit takes them without shifting the hours.
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    edit->setCalendarPopup(true);
    // Day 0 (the date of an empty log) must stay representable.
    edit->setMinimumDate(DateTime::zeroDate());
    edit->setDateTime(toEditValue(DateTime()));
    return edit;
}

LabelledEdit* TExportCBR::newEdit(const QString& name) { return new LabelledEdit(name, this); }

QLabel* TExportCBR::newHiddenLabel(const QString& name)
{
    QLabel* label = newLabel(name);
    label->hide();
    return label;
}

void TExportCBR::setDateRange(const DateTime& begin, const DateTime& end)
{
    m_dpeDateBegin->setDateTime(toEditValue(begin));
    m_dpeDateEnd->setDateTime(toEditValue(end));
}

// Null records stand for an empty log and a null code page for the system's.
void TExportCBR::setLog(const QsoSource* records, const CodePage* codePage)
{
    m_records = records;
    m_codePage = codePage;
    // Before the dialog is shown, FormShow reads the template once for all.
    if (isVisible())
        templateChosen();
}

QComboBox* TExportCBR::categoryList(const QString& tag) const
{
    for (const auto& [name, list] : m_categories) {
        if (name == tag)
            return list;
    }
    return nullptr;
}

void TExportCBR::FormShow()
{
    listTemplates();
    ExportDialog::FormShow();
    m_memEquipment->setPlainText(context().station.equipment);
    if (m_cbFormat->count() > 0)
        m_cbFormat->setCurrentIndex(0);
    // The first item added to the list became current while listTemplates held its signals back,
    // so setCurrentIndex(0) changes nothing and sends nothing; the template is read by this call.
    templateChosen();
}

void TExportCBR::listTemplates()
{
    // Files and subfolders alike, sorted by name as Windows lists a folder; choosing a
    // subfolder ends the export with the error of a template that cannot be read. The user's
    // own templates are sorted in among the shipped ones.
    QSet<QString> listed;
    QFileInfoList templates;
    for (const QString& folder : m_templateFolders) {
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            // The first folder that has a name wins; the same name in a later folder is left out.
            if (listed.contains(entry.fileName()))
                continue;
            listed.insert(entry.fileName());
            templates << entry;
        }
    }
    // Stable, so names that differ only in case stay in the order of their folders.
    std::stable_sort(
        templates.begin(), templates.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
        });
    // Keeps the first addItem from running templateChosen while the list is half filled. The path
    // goes along as item data, which templateChosen and options() read back.
    const QSignalBlocker quiet(m_cbFormat);
    for (const QFileInfo& entry : templates)
        m_cbFormat->addItem(entry.fileName(), entry.filePath());
}

void TExportCBR::templateChosen()
{
    // Cleared first, so that nothing of the previous template remains when none is chosen or the
    // new one fails.
    m_template.reset();
    m_rules = CabrilloRules::defaults();
    m_rulesError.clear();
    const QString path
        = m_cbFormat->currentIndex() < 0 ? QString() : m_cbFormat->currentData().toString();
    if (!path.isEmpty()) {
        // m_template is assigned only when load succeeds, so the handler can tell by it which call
        // threw: empty means load, filled means rules().
        try {
            m_template
                = CabrilloTemplate::load(path, m_codePage ? *m_codePage : CodePage::system());
            m_rules = m_template->rules();
        } catch (const AppError& e) {
            // A template that cannot be read says so when the export runs; rules that do not
            // read say it here, since no export can go on with them.
            if (m_template) {
                m_rulesError = formatAppError(e);
                m_rules = CabrilloRules::defaults();
            }
        }
    }
    // The facts depend on the rules, so they are worked out after them, from an empty log when no
    // records are set.
    const SpanQsoSource none({});
    m_facts = CabrilloLogFacts::of(m_records ? *m_records : none, m_rules, context().station);

    // The contest's id, unless the user typed one of their own.
    const QString typed = leContestName()->text();
    // If the dialog proposed A and the new template gives B, a field still showing A becomes B,
    // while a typed C stays.
    if (typed.isEmpty() || typed == m_proposedContest) {
        const QSignalBlocker quiet(leContestName()->lineEdit());
        leContestName()->setText(m_facts.contestId);
    }
    m_proposedContest = m_facts.contestId;

    using Location = CabrilloRules::Location;
    const Location location = m_rules.location();
    // A disabled location keeps its text, but options() leaves it out; the text counts again under
    // a template that wants a location.
    m_leLocation->setEnabled(location != Location::None);
    const QLabel* hint = location == Location::Section ? m_lbLocationSection
        : location == Location::District               ? m_lbLocationDistrict
        : location == Location::Island                 ? m_lbLocationIsland
        : location == Location::County                 ? m_lbLocationCounty
                                                       : nullptr;
    m_leLocation->lineEdit()->setPlaceholderText(hint ? hint->text() : QString());
    // A placeholder is not the edit's text, so options() still passes an empty claimed score until
    // the user types one.
    m_leClaimedScore->lineEdit()->setPlaceholderText(
        m_facts.score ? QString::number(*m_facts.score) : QString());

    for (const auto& [tag, list] : m_categories) {
        // Read before clear() drops it. With A, B and C allowed, an earlier B is found at 1 and
        // stays, while an earlier D gives -1 and leaves the list unchosen; with A alone allowed, A
        // is chosen.
        const QString chosen = chosenText(list);
        const QStringList allowed = m_rules.allowed(tag);
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(allowed);
        // The one value a contest allows is the choice; a choice it allows stays.
        list->setCurrentIndex(allowed.size() == 1 ? 0 : allowed.indexOf(chosen));
    }
    updateMissing();
}

void TExportCBR::updateMissing()
{
    // A rules error takes the place of the hint and keeps OK off until a template choice clears
    // it.
    if (!m_rulesError.isEmpty()) {
        m_lbMissing->setText(m_rulesError);
        btnOk()->setEnabled(false);
        return;
    }
    const QStringList missing
        = CabrilloHeader::missing(context().station, options(), m_rules, m_facts);
    QStringList inDialog;
    QStringList inOptions;
    for (const QString& tag : missing) {
        // Missing values are named by their captions in the dialog; a tag with no control here is
        // listed as it stands, under the options text.
        const auto label = std::find_if(m_categoryLabels.begin(), m_categoryLabels.end(),
            [&](const auto& entry) { return entry.first == tag; });
        if (label != m_categoryLabels.end())
            inDialog << label->second->text();
        else if (tag == u"CONTEST")
            inDialog << leContestName()->labelText();
        else if (tag == u"LOCATION")
            inDialog << m_leLocation->labelText();
        else if (tag == u"CLAIMED-SCORE")
            inDialog << m_leClaimedScore->labelText();
        else if (tag == u"OPERATORS")
            inDialog << m_leOperators->labelText();
        else if (tag == u"CLUB")
            inDialog << m_leClub->labelText();
        else
            inOptions << tag;
    }
    QStringList hint;
    if (!inDialog.isEmpty())
        hint << filled(m_lbMissingInDialog, inDialog);
    if (!inOptions.isEmpty())
        hint << filled(m_lbMissingInOptions, inOptions);
    m_lbMissing->setText(hint.join(QStringLiteral("; ")));
    btnOk()->setEnabled(missing.isEmpty());
}

CabrilloOptions TExportCBR::options() const
{
    CabrilloOptions o;
    o.contestName = contestName();
    o.templatePath
        = m_cbFormat->currentIndex() < 0 ? QString() : m_cbFormat->currentData().toString();
    const QDateTime begin = m_dpeDateBegin->dateTime();
    const QDateTime end = m_dpeDateEnd->dateTime();
    // Date and time are carried over as the edits hold them; both edits are in UTC, so no zone
    // conversion comes in.
    o.begin = DateTime::fromDateAndTime(begin.date(), begin.time());
    o.end = DateTime::fromDateAndTime(end.date(), end.time());
    for (const auto& [tag, list] : m_categories)
        o.setCategory(tag, chosenText(list));
    if (m_leLocation->isEnabled())
        o.location = m_leLocation->text();
    o.claimedScore = m_leClaimedScore->text();
    o.operators = m_leOperators->text();
    o.club = m_leClub->text();
    o.equipment = m_memEquipment->toPlainText();
    o.openFileAfterExport = openFileAfterExport();
    return o;
}
