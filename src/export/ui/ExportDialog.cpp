/*
 * Gives an export dialog its common controls, layout and closing rules, leaving the controls in
 * between to the derived class. A derived constructor calls createHead, makes its own controls,
 * then calls createFoot, startLayout, addCell for its rows and finishLayout, since the layout
 * steps use widgets made before them. Showing the dialog fills it once through FormShow. The
 * browse button and OK ask the same mayWriteFile, which remembers the name last confirmed.
 */
#include "ExportDialog.h"

#include "Desktop.h"
#include "ExportFileName.h"
#include "FileNameEdit.h"
#include "LabelledEdit.h"
#include "LinkLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// No control exists yet when this constructor ends, so the getters return null and fileName() must
// not be called until createHead has run.
ExportDialog::ExportDialog(const QString& name,
    const QString& fileFilter,
    const QString& extension,
    const ExportDialogContext& context,
    QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_fileFilter(fileFilter)
    , m_extension(extension)
{
    setObjectName(name);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

QString ExportDialog::fileName() const { return m_feFile->text(); }

QString ExportDialog::contestName() const { return m_leContestName->text(); }

bool ExportDialog::openFileAfterExport() const { return m_cbOpenFileAfterExport->isChecked(); }

void ExportDialog::createHead()
{
    m_lbFile = newLabel(QStringLiteral("lbFile"));
    m_feFile = new FileNameEdit(QStringLiteral("feFile"), m_context.fileDialogs, this);
    m_feFile->setFilter(m_fileFilter);
    // Goes through the dialog's mayWriteFile, not straight to the context's check, so that a yes
    // given while browsing is remembered for OK.
    m_feFile->setFileCheck([this](const QString& fileName) { return mayWriteFile(fileName); });
    m_lbFile->setBuddy(m_feFile->lineEdit());
    m_leContestName = new LabelledEdit(QStringLiteral("leContestName"), this);
}

void ExportDialog::createFoot(const QString& linkName)
{
    m_cbOpenFileAfterExport = new QCheckBox(QStringLiteral("cbOpenFileAfterExport"), this);
    m_cbOpenFileAfterExport->setObjectName(QStringLiteral("cbOpenFileAfterExport"));
    m_cbOpenFileAfterExport->setChecked(true);
    m_formatLink = new LinkLabel(linkName, this);
    connect(m_formatLink, &LinkLabel::clicked, this, &ExportDialog::formatLinkClick);
    m_btnOk = new QPushButton(QStringLiteral("btnOk"), this);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("btnCancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_btnOk, &QPushButton::clicked, this, &ExportDialog::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel* ExportDialog::newLabel(const QString& name)
{
    auto* label = new QLabel(name, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QComboBox* ExportDialog::newList(const QString& name, const QStringList& items)
{
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    list->setEditable(false);
    list->addItems(items);
    // Adding items to an empty combo box makes the first one current; this takes the choice back.
    list->setCurrentIndex(-1);
    return list;
}

QGridLayout* ExportDialog::startLayout(int columns)
{
    m_columns = columns;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // The file takes rows 0 and 1 and the contest name row 2, so the caller's own rows start at 3.
    addCell(grid, 0, 0, m_lbFile, m_feFile, columns);
    grid->addWidget(m_leContestName, 2, 0, 1, columns);
    return grid;
}

void ExportDialog::addCell(
    QGridLayout* grid, int row, int column, QLabel* label, QWidget* control, int columnSpan)
{
    // Each cell takes two rows of the grid: the label, then its control.
    grid->addWidget(label, row, column, 1, columnSpan);
    grid->addWidget(control, row + 1, column, 1, columnSpan);
    // lbFile already has the line edit inside feFile as its buddy from createHead, and the whole
    // widget must not replace it.
    if (!label->buddy())
        label->setBuddy(control);
}

void ExportDialog::finishLayout(QGridLayout* grid, int nextRow, QWidget* besideButtons)
{
    grid->addWidget(m_cbOpenFileAfterExport, nextRow, 0);
    grid->addWidget(m_formatLink, nextRow, m_columns - 1, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    if (besideButtons)
        buttons->addWidget(besideButtons, 1);
    else
        buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(grid);
    whole->addSpacing(6);
    whole->addLayout(buttons);
    // A fixed size that still fits the texts of any language file.
    whole->setSizeConstraint(QLayout::SetFixedSize);
}

void ExportDialog::showEvent(QShowEvent* event)
{
    // A dialog hidden and shown again keeps what the user has entered, as FormShow runs for the
    // first show only.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
    // The contest name is what the user types first.
    m_leContestName->setFocus();
}

void ExportDialog::FormShow()
{
    m_feFile->setText(
        ExportFileName::proposed(m_context.documentsFolder, m_context.station.call, m_extension));
}

bool ExportDialog::mayWriteFile(const QString& fileName)
{
    // The name is compared as typed, so the same file written another way is asked about again.
    if (!m_context.mayWriteFile || fileName == m_confirmedFile)
        return true;
    if (!m_context.mayWriteFile(fileName))
        return false;
    // Only a yes is kept; a refused name is asked about again the next time.
    m_confirmedFile = fileName;
    return true;
}

void ExportDialog::btnOkClick()
{
    // A No to the replace question leaves the dialog open as it is.
    if (mayWriteFile(fileName()))
        accept();
}

void ExportDialog::formatLinkClick() { m_context.desktop.openUrl(QUrl(m_context.formatPage)); }
