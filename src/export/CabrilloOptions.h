#pragma once

#include "DateTime.h"

#include <QString>
#include <QStringList>

// What the Cabrillo dialog (or the command line) sets for one export. A category left empty
// is written as its tag with nothing after it.
struct CabrilloOptions
{
    QString contestName;
    // The mapping template file, usually an entry of the "Cabrillo" folder beside the program.
    QString templatePath;
    // The OFFTIME line: the first and the last QSO unless the user changes them.
    DateTime begin;
    DateTime end;

    QString categoryAssisted;
    QString categoryBand;
    QString categoryMode;
    QString categoryOperator;
    QString categoryPower;
    QString categoryStation;
    QString categoryTime;
    QString categoryTransmitter;
    QString categoryOverlay;

    // The equipment memo, one SOAPBOX line per memo line.
    QString equipment;
    bool openFileAfterExport = true;
};

// The values the category lists offer.
namespace CabrilloCategories {

const QStringList& assisted();
const QStringList& band();
const QStringList& mode();
const QStringList& operators();
const QStringList& power();
const QStringList& station();
const QStringList& time();
const QStringList& transmitter();
const QStringList& overlay();

} // namespace CabrilloCategories
