#pragma once

#include "CabrilloCategories.h"
#include "DateTime.h"

#include <QString>
#include <QStringList>

// What the Cabrillo dialog (or the command line) sets for one export. A value left empty
// writes no line, unless the template requires its tag.
struct CabrilloOptions
{
    // The CONTEST: id; the dialog proposes the template's.
    QString contestName;
    // The mapping template file, usually an entry of the "Cabrillo" folder beside the program.
    QString templatePath;
    // The contest period as the user sees it: the first and the last QSO unless changed.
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

    // What the contest means by LOCATION (a section, a district, an island).
    QString location;
    // A score the user typed, a bare whole number; empty: the template's rule counts it.
    QString claimedScore;
    QString operators;
    QString club;

    // The equipment memo, one SOAPBOX line per memo line.
    QString equipment;
    bool openFileAfterExport = true;

    // The chosen value of a CATEGORY-* tag.
    QString category(const QString& tag) const;
    void setCategory(const QString& tag, const QString& value);
};
