#pragma once

#include "EdiScoring.h"
#include "FirstOccurrences.h"
#include "TableEvents.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class QsoRecord;
class QsoSource;

// The contest figures of a log kept up to date while it is typed: per band the QSOs, large
// squares, points and the longest QSO (the EDI score at band factor 1), and per record whether
// it repeats a call on its band, whether its large square is new and its points. A QSO that
// repeats a call on its band claims nothing: it counts in none of the band's figures, and the
// next QSO of its call takes its place when the first one goes.
// It follows the record events of the log, so posting a QSO costs the same in a log of any
// size; opening a log computes everything in one pass. The numbers come from the EDI export's
// own scoring, so they equal what that export writes for a one-band log.
//
// The pass over a long log that was opened runs aside, on a thread of its own, once the owner
// has said how its end is to be told: the log is in the window at once and its figures follow.
// Until then the questions below wait for the pass; the owner asks isReady() first to go on
// without them, and the log must not change before recordsChanging() was heard.
class LiveFigures : public TableObserver
{
public:
    // The records are read when an event names them; they must outlive the figures.
    explicit LiveFigures(const QsoSource& records, const QString& stationLocator = {});
    ~LiveFigures() override;
    LiveFigures(const LiveFigures&) = delete;
    LiveFigures& operator=(const LiveFigures&) = delete;

    // The locator distances are measured from; a locator the scoring cannot use leaves every
    // QSO without points. The figures are computed again.
    void setStationLocator(const QString& locator);
    const QString& stationLocator() const { return m_station; }
    bool scores() const { return m_scores; }

    // Computes everything again in one pass over the log.
    void recompute();

    // Called after every change of the figures.
    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // Called on the pass's own thread when a pass that ran aside is over; it must have
    // finishPass() called on the owner's thread. Without it every pass runs at once.
    void setPassFinishedNotifier(std::function<void()> notifier)
    {
        m_passFinished = std::move(notifier);
    }
    // False while a pass runs aside.
    bool isReady() const;
    // Waits for a pass still running aside and tells the changed handler that it is over.
    // Nothing to do when the pass was told already, or when another pass is running.
    void finishPass();

    struct BandFigures
    {
        int qsoCount = 0;
        int squareCount = 0;
        qint64 points = 0;
        std::optional<EdiOdx> odx;
    };
    // The figures of one band; a band without QSOs has none.
    BandFigures band(const QString& band) const;
    // The bands of the log, in the order they first came in.
    QStringList bands() const;

    struct Marks
    {
        bool duplicate = false;
        bool newSquare = false;
        // The points the QSO claims: its distance points, 0 for a duplicate; -1 when the QSO
        // is not scored (no usable locator here or at the station).
        int distancePoints = -1;
    };
    Marks marks(int recordIndex) const;
    // The first record before this one with its call on its band; -1 when there is none.
    int earlierSameCall(int recordIndex) const;

    // A record that is not in the log as it stands (being typed or edited), judged as if it
    // stood at this record index: the records before the index are the earlier ones.
    struct Assessment
    {
        // The first earlier record with the same call on the same band, or -1.
        int earlierSameCall = -1;
        bool scored = false;
        double km = 0.0;
        // The points it would claim: 0 when it repeats a call.
        int distancePoints = 0;
        bool newSquare = false;
    };
    Assessment assess(const QsoRecord& record, int recordIndex) const;

    int recordCount() const;

    // TableObserver: the record events.
    void recordsChanging() override;
    void recordInserted(int recordIndex) override;
    void recordReplaced(int recordIndex) override;
    void recordsDeleted(const std::vector<int>& recordIndexes) override;
    void logReplaced() override;
    void logEmptied() override;

private:
    struct Band
    {
        std::string name;
        int qsoCount = 0;
        EdiTally tally;
        // The id of each large square of the band by its place on the globe (kNotScored: no
        // QSO named it yet), so that a QSO finds its square without hashing the text.
        std::vector<FirstOccurrences::Id> squareIds;
    };
    static constexpr FirstOccurrences::Id kNotScored = 0xFFFFFFFFU;
    struct Entry
    {
        qint64 order = 0;
        FirstOccurrences::Id call = 0;
        // kNotScored when the QSO is not scored.
        FirstOccurrences::Id square = kNotScored;
        int distancePoints = -1;
        int band = 0;
        // In the band's figures: the first QSO of its call on its band.
        bool counted = false;
    };

    // The whole pass over the log, without telling anybody.
    void computeAll();
    // Every record's band, call, square and distance, the calls on a second core.
    void enterAllOnTwoCores();
    // The pass of an opened log: aside when the log is long and the end can be told.
    void recomputeAside();
    void waitForPass() const;

    int bandIndex(std::string_view name);
    int findBand(std::string_view name) const;
    // The band's number, then the text: one key per band.
    static std::string occurrenceKey(int band, std::string_view text);
    bool usableHere(std::string_view locator) const;
    // The earliest scored QSO of a band at this distance, for its longest QSO.
    std::optional<EdiTally::Earliest> earliestAt(int band, int distancePoints) const;
    // Enters the record's call, band, square and distance under the entry's order key; it is
    // counted in the figures afterwards, once it is known to be the first of its call.
    void enter(Entry& entry, const QsoRecord& record);
    // The two halves of enter(), which a long log's pass runs on two threads: the record's
    // call on the band numbered `band`, and the square and distance it would add.
    FirstOccurrences::Id enterCall(int band, std::string_view call, qint64 order);
    void enterScore(Entry& entry, const QsoRecord& record);
    // The call of every entry, in order; bands are numbered here as they first come, as
    // bandIndex() numbers them.
    void enterCalls();
    void withdraw(Entry& entry);
    // The entry joins (or leaves) the figures of its band: its count, square and points.
    void count(Entry& entry, const QsoRecord& record);
    void uncount(Entry& entry);
    // After a change: the first QSO of every call touched by it is the one counted.
    void countFirstsOfTouchedCalls();
    // The order key of a record index, or past every record for the end of the log.
    qint64 orderBound(int recordIndex) const;
    int indexOfOrder(qint64 order) const;
    // Settles the first occurrences after a change, then tells the changed handler.
    void changed();
    void settle();
    void tell();

    const QsoSource& m_records;
    QString m_station;
    bool m_scores = false;
    EdiDistance m_distance;
    std::vector<Band> m_bands;
    std::vector<Entry> m_entries;
    FirstOccurrences m_calls;
    // Of the counted entries only.
    FirstOccurrences m_squares;
    // The calls a change entered or withdrew, whose first QSO may be another now.
    std::vector<FirstOccurrences::Id> m_touchedCalls;
    std::function<void()> m_changed;
    std::function<void()> m_passFinished;
    // A pass running aside, joined by the first question or change after it.
    mutable std::thread m_pass;
    std::atomic<bool> m_passDone { true };
    mutable std::exception_ptr m_passError;
    // A pass ended without the changed handler having heard of it.
    bool m_untold = false;
};
