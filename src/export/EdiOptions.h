#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What the EDI dialog (or the command line) sets for one export.
struct EdiOptions
{
    QString contestName;
    // The TDate line; a date left empty is written as day 0 (18991230).
    QDate begin;
    QDate end;
    int bandFactor = 1;
    // The PSect line; empty when nothing was chosen.
    QString category;
    bool openFileAfterExport = true;
    // What the station gives besides its station data, kept between exports: the PExch line
    // (the exchange sent besides report and serial), MOpe1 and MOpe2 (the operators), SPowe
    // (power in watts), SAnte (antenna) and SAntH (antenna height).
    QString exchange;
    QString operators1;
    QString operators2;
    QString power;
    QString antenna;
    QString antennaHeight;

    // The sections the category list offers.
    static const QStringList& categories()
    {
        static const QStringList values { "A", "B", "C", "D", "E", "SINGLE", "MULTI" };
        return values;
    }
};
