#pragma once

#include "CabrilloOptions.h"
#include "DateTime.h"
#include "EdiOptions.h"

#include <QString>

#include <optional>

// One run of scriblog-convert as the command line asks for it, before anything is read. The
// export options hold what the dialogs would take from the user; the rest (dates, template
// path, equipment) is completed from the log and the settings when they are read.
struct ConvertRequest
{
    enum class Command { Adif, Cabrillo, Edi, Check, Import, FillTimes };

    Command command = Command::Check;
    QString logPath;
    // import: the ADIF file read into the log.
    QString adifPath;
    // Empty: the station call and the format's extension, in the current folder.
    QString output;
    // A file that exists is left alone and the run fails, instead of being replaced.
    bool noClobber = false;
    // Empty: Scriblog.ini where the window finds it.
    QString iniPath;
    std::optional<QString> call;
    std::optional<QString> locator;

    // An entry of the "Cabrillo" folder, or a path to a template file.
    QString templateName;
    // The SOAPBOX text; nothing: the equipment of the station data, as the dialog presets it.
    std::optional<QString> soapbox;
    // The OFFTIME or TDate range; nothing: the first and the last QSO. EDI uses the dates.
    std::optional<DateTime> from;
    std::optional<DateTime> to;

    // --contest given: the Cabrillo export writes it instead of the template's own id.
    bool contestGiven = false;

    // adif: ADIF 3.1.4 instead of the ADIF 2.00 of the window's ADIF command, with this
    // CONTEST_ID (none when empty).
    bool adif3 = false;
    QString contestId;

    // import: refused records keep every record out; duplicates of the log's QSOs come in;
    // the records come in sorted by time instead of in file order.
    bool allOrNothing = false;
    bool withDuplicates = false;
    bool timeOrder = false;

    CabrilloOptions cabrillo;
    EdiOptions edi;
    // Texts outside ASCII written in Latin letters.
    bool ascii = false;
};
