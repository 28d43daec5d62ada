#pragma once

#include "DialogKeys.h"
#include "ExportDialog.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

// What every dialog test needs: the scripted desktop services, a documents folder and the
// station the dialogs are preset from.
struct DialogServices
{
    ScriptedFileDialogs fileDialogs;
    RecordingDesktop desktop;
    QTemporaryDir documents;
    // The file names the dialog asked about before taking them (the replace question), and the
    // answers it gets: true (Yes) when none is queued.
    QStringList checkedFiles;
    std::deque<bool> fileAnswers;

    ExportDialogContext context(const QString& formatPage)
    {
        StationData station;
        station.call = QStringLiteral("UA3ABC/P");
        station.locator = QStringLiteral("KO85TS");
        station.equipment = QStringLiteral("IC-9700, 4 x 11 el. yagi");
        return ExportDialogContext { fileDialogs, desktop, station, documents.path(), formatPage,
            [this](const QString& fileName) {
                checkedFiles << fileName;
                if (fileAnswers.empty())
                    return true;
                const bool answer = fileAnswers.front();
                fileAnswers.pop_front();
                return answer;
            } };
    }
};

// Shows the dialog and waits until it has the keyboard, as it has after opening.
inline bool showAndFocus(QDialog& dialog)
{
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog) && QTest::qWaitFor([&dialog] {
        QWidget* focus = QApplication::focusWidget();
        return focus && dialog.isAncestorOf(focus);
    });
}

// Writes an empty file, or creates a folder when the name ends with "/".
inline bool makeEntry(const QString& folder, const QString& name)
{
    if (name.endsWith(u'/'))
        return QDir(folder).mkpath(name);
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly);
}
