#pragma once

#include <QString>

// The station's callsign and the switches that shape a new record, read at the moment a rule
// runs.
class EntryOptions
{
public:
    virtual ~EntryOptions() = default;

    virtual bool skipFilledField() const = 0;
    virtual bool autoIncrementNumber() const = 0;
    virtual bool copyNumberAdd() const = 0;
    virtual bool swlMode() const = 0;
    // Sent serial numbers count on each band from 1, as several contests' rules ask; off, they
    // count over the whole log.
    virtual bool serialPerBand() const { return false; }
    virtual QString stationCall() const = 0;
    // A QSO may be posted without its time: a paper log written in a hurry has times only
    // every few QSOs, filled in afterwards.
    virtual bool timesLater() const { return false; }
};
