#pragma once

#include "LiveFigures.h"
#include "TableEvents.h"
#include "TableQsoSource.h"

#include <QObject>

class LogModel;
class MessageTexts;
class QLabel;
class QStatusBar;
class WorkingTable;

// The live contest figures in the window: the figures follow the log, the grid's rows take
// their marks from them, and the status bar shows the running figures of the current record's
// band and what the record being typed is (a duplicate, its distance and points, a new
// square). Nothing here stops typing; these are hints.
class LiveStatus : public QObject, private TableObserver
{
    Q_OBJECT

public:
    LiveStatus(WorkingTable& table,
        LogModel& model,
        const MessageTexts& texts,
        QStatusBar& bar,
        QObject* parent = nullptr);
    ~LiveStatus() override;

    const LiveFigures& figures() const { return m_figures; }
    // Distances are measured from this locator; the figures are computed again when it
    // changed.
    void setStationLocator(const QString& locator);
    // The texts were translated again.
    void refreshTexts();

    QString figuresText() const;
    QString hintText() const;

private:
    // View events of the table: the record being typed changed, or the cursor moved.
    void rowChanged(int row) override;
    void currentChanged(int row) override;
    void stateChanged() override;
    void reset() override;

    void update();

    WorkingTable& m_table;
    LogModel& m_model;
    const MessageTexts& m_texts;
    TableQsoSource m_source;
    LiveFigures m_figures;
    QLabel* m_figuresLabel = nullptr;
    QLabel* m_hintLabel = nullptr;
};
