#pragma once

#include "StationData.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class Desktop;
class FileDialogs;
class IniFile;
class FileNameEdit;
class LabelledEdit;
class LinkLabel;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

// What an export dialog is given: the desktop services it uses and the values it starts from.
struct ExportDialogContext
{
    FileDialogs& fileDialogs;
    Desktop& desktop;
    StationData station;
    // The user's documents folder, where the file is proposed; empty when there is none.
    QString documentsFolder;
    // The page the format link opens.
    QString formatPage;
    // Asked with the file name as typed before the dialog closes with OK or the browse button
    // takes a file: false keeps the dialog open (the user does not want that file replaced).
    // Empty: every name is taken.
    std::function<bool(const QString& fileName)> mayWriteFile = {};
    // Where a dialog keeps the values that stay from one export to the next; none: it keeps
    // nothing.
    IniFile* settings = nullptr;
};

// What the Cabrillo and EDI dialogs share: the file name edit, the contest name, the
// open-after-export box, the format link and OK and Cancel. A dialog is made for one export
// and freed after it; it only collects values, the export command writes the file. Its
// components are created in the order the language file lists them, and every label shows
// plain text.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    FileNameEdit* feFile() const { return m_feFile; }
    LabelledEdit* leContestName() const { return m_leContestName; }
    QCheckBox* cbOpenFileAfterExport() const { return m_cbOpenFileAfterExport; }
    QPushButton* btnOk() const { return m_btnOk; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    LinkLabel* formatLink() const { return m_formatLink; }

    // The file named in feFile.
    QString fileName() const;
    QString contestName() const;
    bool openFileAfterExport() const;

protected:
    ExportDialog(const QString& name,
        const QString& fileFilter,
        const QString& extension,
        const ExportDialogContext& context,
        QWidget* parent);

    // The components before the dialog's own: lbFile, feFile, leContestName.
    void createHead();
    // The components after them: the open-after-export box, the link and the buttons.
    void createFoot(const QString& linkName);
    QLabel* newLabel(const QString& name);
    // A drop-down list that offers its items only and starts with nothing chosen.
    QComboBox* newList(const QString& name, const QStringList& items);
    // Lays out the components in a grid of columns (two unless said), each control below its
    // label; the caller adds its rows between the contest name and the foot.
    QGridLayout* startLayout(int columns = 2);
    void addCell(QGridLayout* grid,
        int row,
        int column,
        QLabel* label,
        QWidget* control,
        int columnSpan = 1);
    // besideButtons: a widget shown left of OK and Cancel (a hint about OK).
    void finishLayout(QGridLayout* grid, int nextRow, QWidget* besideButtons = nullptr);

    void showEvent(QShowEvent* event) override;
    // Fills the dialog the first time it is shown; the file is proposed in the documents
    // folder under the station call.
    virtual void FormShow();

    const ExportDialogContext& context() const { return m_context; }

private:
    void formatLinkClick();
    void btnOkClick();
    // The context's check, asked once for a name: a name the browse button already had
    // confirmed is not asked about again at OK.
    bool mayWriteFile(const QString& fileName);

    ExportDialogContext m_context;
    QString m_fileFilter;
    QString m_extension;
    QLabel* m_lbFile = nullptr;
    FileNameEdit* m_feFile = nullptr;
    LabelledEdit* m_leContestName = nullptr;
    QCheckBox* m_cbOpenFileAfterExport = nullptr;
    LinkLabel* m_formatLink = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QString m_confirmedFile;
    int m_columns = 2;
    bool m_shown = false;
};
