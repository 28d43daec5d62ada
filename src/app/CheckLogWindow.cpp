/*
 * Lists the findings of a log check, keeping each finding's record number with its line so that
 * activating the line can report that record through recordChosen.
 */
#include "CheckLogWindow.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRecordRole = Qt::UserRole;

} // namespace

CheckLogWindow::CheckLogWindow(QWidget* parent)
    : QDialog(parent, Qt::Window)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("TCheckLog"));
    m_list->setObjectName(QStringLiteral("lbProblems"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    resize(560, 300);
    // Enter and a double-click both activate a line.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int record = item->data(kRecordRole).toInt();
        // The ready line has no number stored and a finding about the station carries 0; both read
        // as 0 here, so activating them asks for no record.
        if (record > 0)
            Q_EMIT recordChosen(record);
    });
}

void CheckLogWindow::setLines(
    const std::vector<LiveTexts::CheckLine>& lines, const QString& readyText)
{
    m_list->clear();
    if (lines.empty()) {
        m_list->addItem(readyText);
        return;
    }
    for (const LiveTexts::CheckLine& line : lines) {
        auto* item = new QListWidgetItem(line.text, m_list);
        item->setData(kRecordRole, line.record);
    }
    m_list->setCurrentRow(0);
}
