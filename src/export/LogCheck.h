#pragma once

#include "EdiScoring.h"

#include <QString>
#include <QStringList>

#include <vector>

class QsoSource;
struct RegionalSettings;

// One thing in a log that an export would stop on or a contest robot would reject, tied to
// the record where it shows (counting from 1; 0 for the station's own data).
struct LogProblem
{
    enum class Kind {
        StationLocatorMissing,
        StationLocatorUnusable,
        LocatorMissing,
        LocatorUnusable,
        BandNotForEdi,
        TimeUnreadable,
        TimeMissing,
        DateMissing,
        DuplicateCall,
        OutOfOrder,
        TimeGoesBack,
        SerialSentTwice,
        SerialSkipped,
        SerialUnreadable,
    };

    Kind kind = Kind::LocatorMissing;
    int record = 0;
    // The earlier record it clashes with (duplicate, order, serial); 0 when there is none.
    int otherRecord = 0;
    // What the text quotes: the locator, call, band, time or serial number at fault.
    QString value;
    QString otherValue;

    // True for the problems on which an export refuses to write its file.
    bool stopsExport() const;
    // The problem in a sentence, without the record number.
    QString text() const;

    bool operator==(const LogProblem&) const = default;
};

// The figures of a log that a contest entry claims.
struct LogSummary
{
    int qsoCount = 0;
    // The band labels in the order they first occur.
    QStringList bands;
    // Distance points, large squares and the longest QSO of the QSOs whose locators the EDI
    // scoring can use and that repeat no call on their band, at band factor 1; empty without a
    // usable station locator.
    EdiTally tally;
    bool scored = false;
};

// Checks a whole log at once, so that every problem is listed instead of only the first one
// an export meets. The EDI checks are those of the EDI export (station locator, each QSO's
// locator, a band the format knows for each band, a time that reads); beyond them it finds what
// robots reject: a QSO without a date or a time, the same call twice on one band, QSOs out of
// time order or a time going back far, and serial numbers sent twice or skipped between 1 and
// the highest one sent.
struct LogCheck
{
    std::vector<LogProblem> problems;
    LogSummary summary;

    bool exportWouldStop() const;

    // With `serialsPerBand` each band's serials are checked on their own, from 1.
    static LogCheck of(const QsoSource& records,
        const QString& stationLocator,
        const RegionalSettings& regional,
        bool serialsPerBand = false);
};
