#pragma once

#include <QString>

// The station's own data and the entry switches as the options store them. The exports, the
// map and the command-line converter take this plain struct; only the options dialog edits it.
struct StationData
{
    QString call;
    QString locator;
    QString name;
    QString address;
    QString zipCode;
    QString city;
    QString country;
    QString email;
    QString equipment;

    bool skipFilledField = false;
    bool autoIncrementNumber = false;
    bool copyNumberAdd = false;
    bool swlMode = false;
    bool timesLater = false;
    bool serialPerBand = false;
};
