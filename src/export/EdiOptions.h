#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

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

    // The values kept between exports: the component of the dialog that edits each (and under
    // whose name the settings file keeps it, in section "ExportEDI"), and the field it fills.
    using KeptText = std::pair<const char*, QString EdiOptions::*>;
    static const std::array<KeptText, 6>& keptTexts()
    {
        static const std::array<KeptText, 6> texts { {
            { "lePower", &EdiOptions::power },
            { "leAntenna", &EdiOptions::antenna },
            { "leAntennaHeight", &EdiOptions::antennaHeight },
            { "leExchange", &EdiOptions::exchange },
            { "leOperators1", &EdiOptions::operators1 },
            { "leOperators2", &EdiOptions::operators2 },
        } };
        return texts;
    }

    // The sections the category list offers.
    static const QStringList& categories()
    {
        static const QStringList values { "A", "B", "C", "D", "E", "SINGLE", "MULTI" };
        return values;
    }
};
