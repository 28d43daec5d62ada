/*
 * Builds the Cabrillo export dialog and turns its state into a CabrilloOptions. The constructor
 * creates the controls between the shared head and foot, then places them in the grid. FormShow()
 * fills in the templates, the proposed file and the equipment text at the first showing, while the
 * date range comes from setDateRange() and is left alone by FormShow(). options() reads the
 * widgets as they stand; the target file is not part of it and is read through fileName().
 */
#include "TExportCBR.h"

#include "LinkLabel.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>

#include <algorithm>

namespace {

QDateTime toEditValue(const DateTime& when)
{
    // Universal time: a local clock would skip the hour that a summer-time change leaves out.
    return QDateTime(when.date(), when.time(), Qt::UTC);
}

// An empty string stands for no choice, which is how the category lists start.
QString chosenText(const QComboBox* list)
{
    return list->currentIndex() < 0 ? QString() : list->currentText();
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

    // These three arrays are parallel: entry i of each belongs to the same category, and the loops
    // take their length from this one. A category added or moved here has to be added or moved in
    // the other two as well, or a list gets the wrong items or lands in the wrong member.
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
    const QStringList* items[] = { &CabrilloCategories::assisted(), &CabrilloCategories::band(),
        &CabrilloCategories::mode(), &CabrilloCategories::operators(), &CabrilloCategories::power(),
        &CabrilloCategories::station(), &CabrilloCategories::time(),
        &CabrilloCategories::transmitter(), &CabrilloCategories::overlay() };
    QComboBox** lists[] = { &m_cbCAssisted, &m_cbCBand, &m_cbCMode, &m_cbCOperator, &m_cbCPower,
        &m_cbCStation, &m_cbCTime, &m_cbCTransmiter, &m_cbCOverlay };
    QLabel* categoryLabels[std::size(categories)];
    for (std::size_t i = 0; i < std::size(categories); ++i) {
        categoryLabels[i] = newLabel(QString::fromLatin1(categories[i].first));
        *lists[i] = newList(QString::fromLatin1(categories[i].second), *items[i]);
    }
    QLabel* lbEquipment = newLabel(QStringLiteral("lbEquipment"));
    m_memEquipment = new QPlainTextEdit(this);
    m_memEquipment->setObjectName(QStringLiteral("memEquipment"));
    m_memEquipment->setTabChangesFocus(true);
    m_memEquipment->setFixedHeight(m_memEquipment->fontMetrics().lineSpacing() * 4 + 12);
    createFoot(QStringLiteral("lbFormatCBR"));

    QGridLayout* grid = startLayout();
    int row = 3;
    addCell(grid, row, 0, lbFormat, m_cbFormat, 2);
    row += 2;
    addCell(grid, row, 0, lbDateBegin, m_dpeDateBegin);
    addCell(grid, row, 1, lbDateEnd, m_dpeDateEnd);
    row += 2;
    // The categories two to a row, in the order the header writes them.
    for (std::size_t i = 0; i < std::size(categories); ++i) {
        addCell(grid, row, static_cast<int>(i % 2), categoryLabels[i], *lists[i]);
        if (i % 2 == 1)
            row += 2;
    }
    // With nine categories the last one stands alone in the left column and the loop does not step
    // past it: the lists take rows 7 to 16, row is still 15 here, and the memo's label goes to 17.
    // An even number of categories would not need this step.
    row += 2;
    addCell(grid, row, 0, lbEquipment, m_memEquipment, 2);
    row += 2;
    finishLayout(grid, row);
}

QDateTimeEdit* TExportCBR::newDateTime(const QString& name)
{
    auto* edit = new QDateTimeEdit(this);
    edit->setObjectName(name);
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    edit->setCalendarPopup(true);
    // Day 0 (the date of an empty log) must stay representable.
    edit->setMinimumDate(DateTime::zeroDate());
    edit->setDateTime(toEditValue(DateTime()));
    return edit;
}

void TExportCBR::setDateRange(const DateTime& begin, const DateTime& end)
{
    m_dpeDateBegin->setDateTime(toEditValue(begin));
    m_dpeDateEnd->setDateTime(toEditValue(end));
}

void TExportCBR::FormShow()
{
    // Appends to the list without emptying it, so it relies on FormShow() running once per dialog.
    listTemplates();
    ExportDialog::FormShow();
    m_memEquipment->setPlainText(context().station.equipment);
    if (m_cbFormat->count() > 0)
        m_cbFormat->setCurrentIndex(0);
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
            // Names are compared exactly, so "CQ.txt" and "cq.txt" are both listed, whereas the
            // sort below treats them as equal and keeps them in folder order.
            if (listed.contains(entry.fileName()))
                continue;
            listed.insert(entry.fileName());
            templates << entry;
        }
    }
    // Each folder's entries come sorted but the joined list is not: b, d from one folder and a, c
    // from the next become a, b, c, d.
    std::stable_sort(
        templates.begin(), templates.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
        });
    // The path goes along as item data, since the shown name does not tell which folder it came
    // from; options() reads it back.
    for (const QFileInfo& entry : templates)
        m_cbFormat->addItem(entry.fileName(), entry.filePath());
}

CabrilloOptions TExportCBR::options() const
{
    CabrilloOptions o;
    o.contestName = contestName();
    o.templatePath
        = m_cbFormat->currentIndex() < 0 ? QString() : m_cbFormat->currentData().toString();
    const QDateTime begin = m_dpeDateBegin->dateTime();
    const QDateTime end = m_dpeDateEnd->dateTime();
    // Only the date and time parts are taken, the reverse of toEditValue(), so no time zone shift
    // enters.
    o.begin = DateTime::fromDateAndTime(begin.date(), begin.time());
    o.end = DateTime::fromDateAndTime(end.date(), end.time());
    o.categoryAssisted = chosenText(m_cbCAssisted);
    o.categoryBand = chosenText(m_cbCBand);
    o.categoryMode = chosenText(m_cbCMode);
    o.categoryOperator = chosenText(m_cbCOperator);
    o.categoryPower = chosenText(m_cbCPower);
    o.categoryStation = chosenText(m_cbCStation);
    o.categoryTime = chosenText(m_cbCTime);
    o.categoryTransmitter = chosenText(m_cbCTransmiter);
    o.categoryOverlay = chosenText(m_cbCOverlay);
    o.equipment = m_memEquipment->toPlainText();
    o.openFileAfterExport = openFileAfterExport();
    return o;
}
