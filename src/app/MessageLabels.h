#pragma once

#include "MessageTexts.h"

#include <QList>
#include <QStringList>

#include <utility>

class QLabel;
class QWidget;

// The hidden labels of the main window whose captions carry the user messages, so that a
// language file translates them like any other text of the window.
class MessageLabels : public MessageTexts
{
public:
    // Creates the labels as hidden children of the window, each captioned with its own name.
    explicit MessageLabels(QWidget* window);

    QString message(const QString& name) const override;
    QLabel* label(const QString& name) const;

    static const QStringList& messageNames();
    // The texts of the live figures and of the log check, with the English each label shows
    // until a language file gives another.
    static const QList<std::pair<QString, QString>>& liveTexts();
    // The questions of the ADIF commands, with their English words; the import's own texts
    // (AdifImport::texts()) have labels too.
    static const QList<std::pair<QString, QString>>& adifTexts();
    // The captions of Edit > Undo and Redo and the texts of the steps they name.
    static const QList<std::pair<QString, QString>>& editTexts();

private:
    QWidget* m_window;
};
