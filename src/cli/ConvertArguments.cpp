/*
 * Turns the words of the command line into a ConvertRequest, or throws a UsageError that says what
 * is wrong. Two tables drive it: kCommands names the commands, and options() pairs an option with
 * the commands that take it and a function that stores its value in the request. parse() finds the
 * command first, walks the other arguments once, and last checks what no single argument can show,
 * such as a missing log file. The help texts are built from the same tables, so a new option row
 * is both parsed and described.
 */
#include "ConvertArguments.h"

#include "AppPaths.h"
#include "Conversions.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

namespace {

using Command = ConvertRequest::Command;

// Goes into the usage lines and the start of the error messages made here. Converter.cpp spells
// the same name out in its own messages, so a new name has to be put into both files.
constexpr const char* kProgram = "scriblog-convert";

// Which commands take an option.
enum CommandSet : unsigned {
    // One bit for each command, so that an option can name its commands in one number. Exports
    // comes to 7, Logs to 48 and All to 63. Cabrillo | Edi is 6, which has no bit in common with
    // Check, 8. A new command needs a free bit here and a case in bitOf().
    Adif = 1U << 0,
    Cabrillo = 1U << 1,
    Edi = 1U << 2,
    Check = 1U << 3,
    Import = 1U << 4,
    FillTimes = 1U << 5,
    Exports = Adif | Cabrillo | Edi,
    // The commands that write a log file.
    Logs = Import | FillTimes,
    All = Exports | Check | Logs,
};

// Leads from a command to its bit in an option's mask. parse() uses it to refuse an option and
// commandHelp() to leave it out, so both agree on what a command takes.
unsigned bitOf(Command command)
{
    switch (command) {
    case Command::Adif:
        return Adif;
    case Command::Cabrillo:
        return Cabrillo;
    case Command::Edi:
        return Edi;
    case Command::Check:
        return Check;
    case Command::Import:
        return Import;
    case Command::FillTimes:
        return FillTimes;
    }
    // Reached only by a value outside the enum. No bit is set then, so no option would fit such a
    // command.
    return 0;
}

struct CommandName
{
    Command command;
    const char* name;
    const char* synopsis;
    // Starts with a small letter, as the program's help prints it after the command's name;
    // commandHelp() raises that letter for its own text. It must not be empty, because the first
    // letter is changed without asking for the length.
    const char* purpose;
};

// The order of the rows is the order in the program's help. Each Command has its row here, and
// commandName() relies on that.
const CommandName kCommands[] = {
    { Command::Adif, "adif", "LOG.csv [--adif3 [--contest-id ID | --template NAME]] [-o OUT.adi]",
        "write the log as an ADIF file" },
    { Command::Cabrillo, "cabrillo", "LOG.csv --template NAME [options] [-o OUT.cbr]",
        "write the log as a Cabrillo file" },
    { Command::Edi, "edi", "LOG.csv [options] [-o OUT.edi]",
        "write the log as EDI (REG1TEST) files, one for each band" },
    { Command::Check, "check", "LOG.csv [options]",
        "list what an export would stop on or a contest robot would reject" },
    { Command::Import, "import", "IN.adi LOG.csv [options] [-o OUT.csv]",
        "add the QSOs of an ADIF file to a log" },
    { Command::FillTimes, "fill-times", "LOG.csv [-o OUT.csv]",
        "give the QSOs whose time was left unwritten times spread evenly between the written "
        "ones" },
};

const CommandName& commandName(Command command)
{
    for (const CommandName& c : kCommands) {
        if (c.command == command)
            return c;
    }
    // Gives the function a reference to return on this path too. With a row for each Command, the
    // loop has already returned.
    return kCommands[0];
}

// Ends the parse with a message that points to the nearest help: "scriblog-convert edi --help"
// once the command is known, "scriblog-convert --help" before. It never returns, so the code after
// a call can count on the failed condition being ruled out, as parse() does when it dereferences
// the command.
[[noreturn]] void fail(const QString& reason, std::optional<Command> command = std::nullopt)
{
    const QString help = command
        ? QStringLiteral("%1 %2 --help")
              .arg(QString::fromLatin1(kProgram), QString::fromLatin1(commandName(*command).name))
        : QStringLiteral("%1 --help").arg(QString::fromLatin1(kProgram));
    // All three texts go into one arg() call, which fills the markers in a single pass. With
    // chained calls, a "%3" inside an argument the user typed would be taken for a marker.
    throw UsageError(
        QStringLiteral("%1: %2 (see %3)").arg(QString::fromLatin1(kProgram), reason, help));
}

// The value as one of the list's entries, matched without regard to case.
QString listValue(const QString& option, const QString& value, const QStringList& list)
{
    // The list's own spelling is returned, not the user's: where the list has LOW, "low" gives
    // LOW. The Cabrillo export later looks a category up in the contest's list with regard to
    // case, and there an unchanged "low" would be refused.
    for (const QString& entry : list) {
        if (entry.compare(value, Qt::CaseInsensitive) == 0)
            return entry;
    }
    throw UsageError(QStringLiteral("%1: %2 does not take '%3'; it takes %4")
                         .arg(QString::fromLatin1(kProgram), option, value, list.join(u", ")));
}

// Tries the formats one after the other, and the whole text has to fit one of them. With a time,
// "2024-05-04 14:00" and "2024-05-04T14:00" are both taken and "2024-05-04" alone is refused;
// without one, only the bare date is taken.
DateTime dateTimeValue(const QString& option, const QString& value, bool withTime)
{
    const QStringList formats = withTime
        ? QStringList { QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-ddTHH:mm") }
        : QStringList { QStringLiteral("yyyy-MM-dd") };
    for (const QString& format : formats) {
        const QDateTime read = QDateTime::fromString(value, format);
        // A real date can still lie outside the years DateTime sets for a file, so the year is
        // checked too, both bounds included. A day that does not exist, such as 2024-02-30,
        // already fails isValid().
        if (read.isValid() && read.date().year() >= DateTime::kFirstFileYear
            && read.date().year() <= DateTime::kLastFileYear)
            return DateTime::fromDateAndTime(read.date(), read.time());
    }
    throw UsageError(
        QStringLiteral("%1: %2 takes a date as %3, not '%4'")
            .arg(QString::fromLatin1(kProgram), option,
                withTime ? QStringLiteral("2024-05-04 14:00") : QStringLiteral("2024-05-04"),
                value));
}

// One row of the option table. parse() looks at commands and valueName before it calls apply, so
// an apply function can count on the option being allowed for the command. A switch gets an empty
// value; an option with a value may get an empty one as well, from "--name=".
struct Option
{
    const char* name;
    const char* valueName; // nullptr: a switch without a value
    unsigned commands;
    QString help;
    // Stores the value in the request, or throws UsageError when it does not read; the option's
    // name is passed in for that message. An option given twice is applied twice, and as the
    // functions below overwrite what they find, the last one counts.
    std::function<void(ConvertRequest&, const QString& option, const QString& value)> apply;
};

using CategoryField = QString CabrilloOptions::*;

// Makes the row of one category option from the field it fills and the function that lists its
// values. The field is a pointer to member, so that the category rows can share one apply
// function.
Option category(
    const char* name, CategoryField field, const QStringList& (*values)(), const char* help)
{
    // The help line and the check both ask values(), so a value added to that list is shown and
    // accepted without a change here.
    return { name, "VALUE", Cabrillo,
        QStringLiteral("the %1 line: %2").arg(QString::fromLatin1(help), values().join(u", ")),
        [field, values](ConvertRequest& r, const QString& option, const QString& value) {
            r.cabrillo.*field = listValue(option, value, values());
        } };
}

// Built on the first call and kept for the rest of the run. findOption() hands out pointers into
// the list, which stay good because it is const and never grows. A command's help shows the rows
// in this order.
const std::vector<Option>& options()
{
    static const std::vector<Option> list {
        { "--output", "FILE", Exports | Logs,
            "the file to write (default: the station call and the extension, here; import and "
            "fill-times: the log file itself); a name without an extension gets the format's",
            [](ConvertRequest& r, const QString&, const QString& v) { r.output = v; } },
        { "--no-clobber", nullptr, Exports | Logs,
            "fail, instead of replacing it, when the file to write exists",
            [](ConvertRequest& r, const QString&, const QString&) { r.noClobber = true; } },
        { "--ini", "FILE", All,
            "the settings file with the station data and the code page (default: "
            "Scriblog.ini of the program)",
            [](ConvertRequest& r, const QString&, const QString& v) { r.iniPath = v; } },
        { "--call", "CALL", All, "the station call, instead of the settings' one",
            [](ConvertRequest& r, const QString&, const QString& v) { r.call = v; } },
        { "--locator", "LOCATOR", All, "the station locator, instead of the settings' one",
            [](ConvertRequest& r, const QString&, const QString& v) { r.locator = v; } },
        { "--template", "NAME", Cabrillo | Adif,
            "the QSO line template: an entry of the program's Cabrillo folder or a path (ADIF 3: "
            "the template whose contest gives the CONTEST_ID)",
            [](ConvertRequest& r, const QString&, const QString& v) { r.templateName = v; } },
        { "--contest", "TEXT", Cabrillo | Edi,
            "the contest's name (Cabrillo: its CONTEST id; default: the template's)",
            [](ConvertRequest& r, const QString&, const QString& v) {
                // A run makes one kind of export, so the text goes into both sets of options and
                // the other set is not used. contestGiven has to be set as well: without it
                // writeCabrillo() replaces the name with the contest id it finds through the
                // template.
                r.cabrillo.contestName = v;
                r.edi.contestName = v;
                r.contestGiven = true;
            } },
        category("--category-assisted", &CabrilloOptions::categoryAssisted,
            CabrilloCategories::assisted, "CATEGORY-ASSISTED"),
        category("--category-band", &CabrilloOptions::categoryBand, CabrilloCategories::band,
            "CATEGORY-BAND"),
        category("--category-mode", &CabrilloOptions::categoryMode, CabrilloCategories::mode,
            "CATEGORY-MODE"),
        category("--category-operator", &CabrilloOptions::categoryOperator,
            CabrilloCategories::operators, "CATEGORY-OPERATOR"),
        category("--category-power", &CabrilloOptions::categoryPower, CabrilloCategories::power,
            "CATEGORY-POWER"),
        category("--category-station", &CabrilloOptions::categoryStation,
            CabrilloCategories::station, "CATEGORY-STATION"),
        category("--category-time", &CabrilloOptions::categoryTime, CabrilloCategories::time,
            "CATEGORY-TIME"),
        category("--category-transmitter", &CabrilloOptions::categoryTransmitter,
            CabrilloCategories::transmitter, "CATEGORY-TRANSMITTER"),
        category("--category-overlay", &CabrilloOptions::categoryOverlay,
            CabrilloCategories::overlay, "CATEGORY-OVERLAY"),
        { "--location", "TEXT", Cabrillo,
            "the LOCATION line: what the template's contest means by it (ARRL/RAC section or DX, "
            "district, island, county)",
            [](ConvertRequest& r, const QString&, const QString& v) { r.cabrillo.location = v; } },
        { "--claimed-score", "N", Cabrillo,
            "the CLAIMED-SCORE line, a whole number (default: the template's count, if it has "
            "one)",
            [](ConvertRequest& r, const QString& o, const QString& v) {
                // One to twelve digits: "1200" passes, while "-5", "1.5", "1 200" and an empty
                // value are refused.
                static const QRegularExpression number(QStringLiteral("^[0-9]{1,12}$"));
                if (!number.match(v).hasMatch()) {
                    throw UsageError(QStringLiteral("%1: %2 takes a whole number, not '%3'")
                                         .arg(QString::fromLatin1(kProgram), o, v));
                }
                // Stays the text that was typed, so leading zeros are kept: "007" is not turned
                // into 7.
                r.cabrillo.claimedScore = v;
            } },
        { "--operators", "CALLS", Cabrillo | Edi, "the OPERATORS line (EDI: MOpe1)",
            [](ConvertRequest& r, const QString&, const QString& v) {
                // EDI has two operator lines. This option fills the first and --more-operators the
                // second.
                r.cabrillo.operators = v;
                r.edi.operators1 = v;
            } },
        { "--club", "TEXT", Cabrillo, "the CLUB line",
            [](ConvertRequest& r, const QString&, const QString& v) { r.cabrillo.club = v; } },
        { "--soapbox", "TEXT", Cabrillo, "the SOAPBOX text (default: the station's equipment)",
            [](ConvertRequest& r, const QString&, const QString& v) { r.soapbox = v; } },
        { "--from", "DATE", Cabrillo | Edi,
            "the first date (Cabrillo: and time, 2024-05-04 14:00) of the entry (default: "
            "the first QSO's)",
            [](ConvertRequest& r, const QString& o, const QString& v) {
                // Whether a time belongs to the date depends on the command, which parse() stores
                // in the request before it reads the first option. Were it stored later, the
                // request's default, Check, would still be in force and "2024-05-04 14:00" would
                // be refused for Cabrillo.
                r.from = dateTimeValue(o, v, r.command == Command::Cabrillo);
            } },
        { "--to", "DATE", Cabrillo | Edi, "the last date (and time) (default: the last QSO's)",
            [](ConvertRequest& r, const QString& o, const QString& v) {
                r.to = dateTimeValue(o, v, r.command == Command::Cabrillo);
            } },
        { "--band-factor", "N", Edi, "the whole number the points are multiplied by (default 1)",
            [](ConvertRequest& r, const QString& o, const QString& v) {
                // A text that gives no number ends the run here, rather than leaving the default
                // factor in place unnoticed.
                const std::optional<int> factor = parseStrictInt(v);
                if (!factor) {
                    throw UsageError(QStringLiteral("%1: %2 takes a whole number, not '%3'")
                                         .arg(QString::fromLatin1(kProgram), o, v));
                }
                r.edi.bandFactor = *factor;
            } },
        { "--adif3", nullptr, Adif,
            "ADIF 3.1.4 with the standard contest fields (STX/SRX, CONTEST_ID, "
            "STATION_CALLSIGN) instead of ADIF 2.00",
            [](ConvertRequest& r, const QString&, const QString&) { r.adif3 = true; } },
        { "--contest-id", "ID", Adif,
            "the CONTEST_ID of ADIF 3 (an id of the ADIF contest list, e.g. CQ-WPX-CW)",
            [](ConvertRequest& r, const QString&, const QString& v) {
                // An id of blanks alone becomes empty and so counts as not given, also for the
                // --adif3 check at the end of parse().
                r.contestId = v.trimmed();
            } },
        { "--all-or-nothing", nullptr, Import,
            "add nothing when any record of the file cannot be taken",
            [](ConvertRequest& r, const QString&, const QString&) { r.allOrNothing = true; } },
        { "--with-duplicates", nullptr, Import,
            "add records that repeat a QSO of the log (same call and band within 5 minutes) too",
            [](ConvertRequest& r, const QString&, const QString&) { r.withDuplicates = true; } },
        { "--time-order", nullptr, Import,
            "add the records sorted by QSO time instead of in the order of the file",
            [](ConvertRequest& r, const QString&, const QString&) { r.timeOrder = true; } },
        { "--section", "TEXT", Edi, "the PSect line",
            [](ConvertRequest& r, const QString& o, const QString& v) {
                // Checked against the fixed list of sections, unlike the other EDI texts, which
                // are taken as typed.
                r.edi.category = listValue(o, v, EdiOptions::categories());
            } },
        { "--exchange", "TEXT", Edi, "the PExch line: the exchange sent besides RST and serial",
            [](ConvertRequest& r, const QString&, const QString& v) { r.edi.exchange = v; } },
        { "--more-operators", "TEXT", Edi, "the MOpe2 line",
            [](ConvertRequest& r, const QString&, const QString& v) { r.edi.operators2 = v; } },
        { "--power", "WATTS", Edi, "the SPowe line: the power in watts",
            [](ConvertRequest& r, const QString&, const QString& v) { r.edi.power = v; } },
        { "--antenna", "TEXT", Edi, "the SAnte line",
            [](ConvertRequest& r, const QString&, const QString& v) { r.edi.antenna = v; } },
        { "--antenna-height", "TEXT", Edi, "the SAntH line: above ground;above sea level",
            [](ConvertRequest& r, const QString&, const QString& v) { r.edi.antennaHeight = v; } },
        { "--ascii", nullptr, Edi,
            "write the header's letters outside ASCII in Latin letters (Cyrillic by the "
            "passport table), as contest robots read the file",
            [](ConvertRequest& r, const QString&, const QString&) { r.ascii = true; } },
    };
    return list;
}

// Takes the name without its "=value" part and gives nullptr when no row has it. The match is
// exact: shortened names and other letter case are not found.
const Option* findOption(const QString& name)
{
    // The short form becomes the long name here, so the table needs only one row for it.
    // commandHelp() adds "-o" to its text by itself, so a further short form has to be put into
    // both places.
    const QString full = name == u"-o" ? QStringLiteral("--output") : name;
    for (const Option& option : options()) {
        if (full == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

bool isHelp(const QString& argument) { return argument == u"--help" || argument == u"-h"; }

} // namespace

namespace ConvertArguments {

// Goes from left to right and stops at the first error or request for help: "adif --bad --help"
// reports --bad, while "adif --help --bad" shows the help. Help and Version return before the
// checks at the end, so their request may be incomplete and is not meant to be run.
ParsedArguments parse(const QStringList& arguments)
{
    ParsedArguments parsed;
    if (arguments.isEmpty())
        fail(QStringLiteral("no command given"));
    // The command has to come first; no option can stand before it. The word "help" and --version
    // count in this place only, while --help and -h also work after a command.
    const QString first = arguments.first();
    if (isHelp(first) || first == u"help") {
        parsed.action = ParsedArguments::Action::Help;
        parsed.help = programHelp();
        return parsed;
    }
    if (first == u"--version") {
        parsed.action = ParsedArguments::Action::Version;
        return parsed;
    }
    std::optional<Command> command;
    // The names differ from one another, so at most one row fits and the loop needs no break. Case
    // counts: "ADIF" is not a command.
    for (const CommandName& c : kCommands) {
        if (first == QLatin1String(c.name))
            command = c.command;
    }
    if (!command)
        fail(QStringLiteral("'%1' is not a command").arg(first));

    ConvertRequest& request = parsed.request;
    request.command = *command;
    // A flag of its own, not a test for an empty logPath, so that an empty argument also counts as
    // the one log file.
    bool logGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        if (isHelp(argument)) {
            parsed.action = ParsedArguments::Action::Help;
            parsed.help = commandHelp(*command);
            return parsed;
        }
        // Files and options may be mixed, as only the leading "-" tells them apart. A lone "-" is
        // taken as a file name.
        if (!argument.startsWith(u'-') || argument == u"-") {
            // import reads an ADIF file into a log: the first file named is the ADIF one.
            if (*command == Command::Import && request.adifPath.isEmpty()) {
                // "import in.adi my.csv" fills adifPath in the first round and logPath in the
                // second; a third name is refused below.
                request.adifPath = argument;
                continue;
            }
            if (logGiven)
                fail(QStringLiteral("one log file only, '%1' is a second one").arg(argument),
                    command);
            request.logPath = argument;
            logGiven = true;
            continue;
        }
        // The first "=" splits the argument, so the value may hold more of them: "--club=A=B"
        // gives the name "--club" and the value "A=B". Without one the index is -1, and it cannot
        // be 0 because the argument starts with "-"; that is why the tests ask for more than 0.
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals > 0 ? argument.left(equals) : argument;
        const Option* option = findOption(name);
        // An option of another command is refused in the same words as an unknown one. For "edi
        // --template X" the option's mask is 3 and the bit of edi is 4, which leaves 0.
        if (!option || !(option->commands & bitOf(*command)))
            fail(QStringLiteral("%1 takes no option %2")
                     .arg(QString::fromLatin1(commandName(*command).name), name),
                command);
        QString value;
        if (!option->valueName) {
            if (equals > 0)
                fail(QStringLiteral("%1 takes no value").arg(name), command);
        } else if (equals > 0) {
            value = argument.mid(equals + 1);
        } else {
            if (i + 1 >= arguments.size())
                fail(QStringLiteral("%1 needs a value").arg(name), command);
            // The next argument is the value whatever it looks like, so it may start with "-".
            // Moving i on keeps the loop from reading it again as an option or a file.
            value = arguments.at(++i);
        }
        option->apply(request, QString::fromLatin1(option->name), value);
    }
    // Asked before the log file because the first name goes to adifPath: "import" alone lacks the
    // ADIF file, and "import in.adi" lacks only the log.
    if (request.command == Command::Import && request.adifPath.isEmpty())
        fail(QStringLiteral("no ADIF file given"), command);
    if (!logGiven)
        fail(QStringLiteral("no log file given"), command);
    // These checks wait until all arguments are read, because --adif3 may stand after the option
    // that needs it.
    if (!request.contestId.isEmpty() && !request.adif3)
        fail(
            QStringLiteral("--contest-id goes with --adif3: ADIF 2.00 has no CONTEST_ID"), command);
    // Asked for adif only, since cabrillo takes --template as well and has no --adif3.
    if (request.command == Command::Adif && !request.templateName.isEmpty() && !request.adif3)
        fail(QStringLiteral("--template goes with --adif3: ADIF 2.00 has no CONTEST_ID"), command);
    if (request.command == Command::Cabrillo && request.templateName.isEmpty())
        fail(QStringLiteral("cabrillo needs --template NAME"), command);
    return parsed;
}

QString programHelp()
{
    QString text = QStringLiteral("Usage: %1 COMMAND LOG.csv [options]\n\n"
                                  "Writes a Scriblog log as the files contest organisers take, "
                                  "or checks it before it is handed in.\n\nCommands:\n")
                       .arg(QString::fromLatin1(kProgram));
    // Names are filled up to 10 columns, the length of "fill-times", so that the purposes line up.
    // arg() pads but does not cut, so a longer name would push its own purpose to the right.
    for (const CommandName& c : kCommands)
        text += QStringLiteral("  %1 %2\n")
                    .arg(QString::fromLatin1(c.name), -10)
                    .arg(QString::fromLatin1(c.purpose));
    // The exit statuses promised here are the ones Converter::run() and its commands give back, so
    // the text and that code have to change together.
    text += QStringLiteral(
        "\nThe station data and the code page come from the program's Scriblog.ini, as the "
        "window uses them.\n"
        "  %1 COMMAND --help   the options of a command\n"
        "  %1 --version        the program's version\n\n"
        "Exit status: 0 done (check: no export would stop), 1 a file or the log is at fault, "
        "2 the command line is.\n\n"
        "Version %2, as the window's About item shows it.\n")
                .arg(QString::fromLatin1(kProgram), AppPaths::versionText());
    return text;
}

QString commandHelp(Command command)
{
    const CommandName& c = commandName(command);
    QString purpose = QString::fromLatin1(c.purpose);
    purpose[0] = purpose[0].toUpper();
    QString text = QStringLiteral("Usage: %1 %2 %3\n\n%4.\n\nOptions:\n")
                       .arg(QString::fromLatin1(kProgram), QString::fromLatin1(c.name),
                           QString::fromLatin1(c.synopsis), purpose);
    for (const Option& option : options()) {
        if (!(option.commands & bitOf(command)))
            continue;
        QString left = QString::fromLatin1(option.name);
        if (left == u"--output")
            left = QStringLiteral("-o, --output");
        if (option.valueName)
            left += u' ' + QString::fromLatin1(option.valueName);
        // The left part is filled up to 26 columns. "--call CALL" has 11 characters and gets 15
        // blanks; "--category-transmitter VALUE" has 28, so its help text starts two columns
        // further right.
        text += QStringLiteral("  %1 %2\n").arg(left, -26).arg(option.help);
    }
    // Added by hand because the option table has no row for it: parse() deals with help before it
    // looks there.
    text += QStringLiteral("  %1 %2\n")
                .arg(QStringLiteral("-h, --help"), -26)
                .arg(QStringLiteral("this text"));
    // Describes what Converter::import() does with refused records and duplicates, and has to
    // follow any change there.
    if (command == Command::Import) {
        text += QStringLiteral(
            "\nReads IN.adi (ADIF 2 or 3, ADI) and adds its QSOs to LOG.csv, which may hold only "
            "its header line, as one change; LOG.csv is saved in place unless -o names another "
            "file. The report goes to the error stream. Exit status 0 when every record of the "
            "file is in the log or left out as a duplicate, 1 when records were refused or a "
            "file is at fault.\n");
    }
    if (command == Command::Check) {
        text += QStringLiteral(
            "\nPrints one line per problem, with its record number, then a summary line. Exit "
            "status 0 when no export would stop on the log, 1 otherwise.\n");
    }
    return text;
}

} // namespace ConvertArguments
