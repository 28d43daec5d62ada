/*
 * Looks mode names up in one fixed table, in both directions: from the log's single name to a mode
 * with its submode, and from such a pair back to a single name. Both public functions trim the
 * name and put it in capitals first, because the lookups compare exactly. Both also ask whether a
 * name is a mode before they ask whether it is a submode, which settles a name that is both.
 */
#include "AdifModes.h"

#include <QLatin1StringView>

namespace {

// The ADIF 3.1.4 modes and, after each, its submodes, separated by "|".
struct Row
{
    const char* mode;
    // Empty for a mode without submodes.
    const char* submodes;
};

// Names must be in capitals. A submode belongs in one row only, since submodeRow() stops at the
// first that has it.
constexpr Row kModes[] = {
    { "AM", "" },
    { "ARDOP", "" },
    { "ATV", "" },
    { "CHIP", "CHIP64|CHIP128" },
    { "CLO", "" },
    { "CONTESTI", "" },
    { "CW", "PCW" },
    { "DIGITALVOICE", "C4FM|DMR|DSTAR|FREEDV|M17" },
    { "DOMINO", "DOMINOEX|DOMINOF" },
    { "DSTAR", "" },
    { "FAX", "" },
    { "FM", "" },
    { "FSK441", "" },
    { "FT8", "" },
    { "HELL", "FMHELL|FSKHELL|HELL80|HELLX5|HELLX9|HFSK|PSKHELL|SLOWHELL" },
    { "ISCAT", "ISCAT-A|ISCAT-B" },
    { "JT4", "JT4A|JT4B|JT4C|JT4D|JT4E|JT4F|JT4G" },
    { "JT6M", "" },
    { "JT9", "JT9-1|JT9-2|JT9-5|JT9-10|JT9-30|JT9A|JT9B|JT9C|JT9D|JT9E|JT9F|JT9G|JT9H" },
    { "JT44", "" },
    { "JT65", "JT65A|JT65B|JT65B2|JT65C|JT65C2" },
    { "MFSK",
        "FSQCALL|FST4|FST4W|FT4|JS8|JTMS|MFSK4|MFSK8|MFSK11|MFSK16|MFSK22|MFSK31|MFSK32|"
        "MFSK64|MFSK64L|MFSK128|MFSK128L|Q65" },
    { "MSK144", "" },
    { "MT63", "" },
    { "OLIVIA",
        "OLIVIA 4/125|OLIVIA 4/250|OLIVIA 8/250|OLIVIA 8/500|OLIVIA 16/500|OLIVIA 16/1000|"
        "OLIVIA 32/1000" },
    { "OPERA", "OPERA-BEACON|OPERA-QSO" },
    { "PAC", "PAC2|PAC3|PAC4" },
    { "PAX", "PAX2" },
    { "PKT", "" },
    { "PSK",
        "8PSK125|8PSK125F|8PSK250|8PSK250F|8PSK500|8PSK1000|FSK31|PSK10|PSK31|PSK63|PSK63F|"
        "PSK125|PSK250|PSK500|PSK1000|PSKAM10|PSKAM31|PSKAM50|PSKFEC31|QPSK31|QPSK63|QPSK125|"
        "QPSK250|QPSK500|SIM31" },
    { "PSK2K", "" },
    { "Q15", "" },
    { "QRA64", "QRA64A|QRA64B|QRA64C|QRA64D|QRA64E" },
    { "ROS", "ROS-EME|ROS-HF|ROS-MF" },
    { "RTTY", "ASCI" },
    { "RTTYM", "" },
    { "SSB", "LSB|USB" },
    { "SSTV", "" },
    { "T10", "" },
    { "THOR", "THOR-M|THOR4|THOR5|THOR8|THOR11|THOR16|THOR22|THOR25X4|THOR50X1|THOR50X2|THOR100" },
    { "THRB", "THRBX|THRBX1|THRBX2|THRBX4|THROB1|THROB2|THROB4" },
    { "TOR", "AMTORFEC|GTOR|NAVTEX|SITORB" },
    { "V4", "" },
    { "VOI", "" },
    { "WINMOR", "" },
    { "WSPR", "" },
};

// The row whose mode is this name; nullptr for any other.
const Row* modeRow(QStringView name)
{
    for (const Row& row : kModes) {
        if (name == QLatin1StringView(row.mode))
            return &row;
    }
    return nullptr;
}

// The row that has this name among its submodes; nullptr for any other.
const Row* submodeRow(QStringView name)
{
    // An empty submode list splits into one empty name, so without this check an empty SUBMODE
    // would match the AM row.
    if (name.isEmpty())
        return nullptr;
    for (const Row& row : kModes) {
        // Compares whole names between the bars, so "JT65B" is not mistaken for "JT65B2".
        for (const QLatin1StringView submode : QLatin1StringView(row.submodes).tokenize(u'|')) {
            if (name == submode)
                return &row;
        }
    }
    return nullptr;
}

} // namespace

namespace AdifModes {

std::optional<Mode> ofLogMode(QStringView logMode)
{
    const QString name = logMode.trimmed().toString().toUpper();
    // "DSTAR" is a mode and also a submode of DIGITALVOICE; asked in this order, it is written as
    // the mode alone.
    if (const Row* row = modeRow(name))
        return Mode { QString::fromLatin1(row->mode), {} };
    if (const Row* row = submodeRow(name))
        return Mode { QString::fromLatin1(row->mode), name };
    return std::nullopt;
}

std::optional<QString> logModeOf(QStringView mode, QStringView submode)
{
    const QString m = mode.trimmed().toString().toUpper();
    const QString sub = submode.trimmed().toString().toUpper();
    const Row* row = modeRow(m);
    // An ADIF 2 file writes submodes as modes (MODE:5>PSK31, MODE:3>USB).
    if (!row) {
        // The name itself is kept, not its parent: "PSK31" stays "PSK31", while "USB" becomes
        // "SSB". SUBMODE plays no part here.
        const Row* parent = submodeRow(m);
        if (!parent)
            return std::nullopt;
        return QLatin1StringView(parent->mode) == u"SSB" ? QStringLiteral("SSB") : m;
    }
    if (QLatin1StringView(row->mode) == u"SSB")
        return QStringLiteral("SSB");
    // A submode counts only under its own mode: PSK with PSK31 gives "PSK31", but PSK with USB
    // gives "PSK".
    if (submodeRow(sub) == row)
        return sub;
    return m;
}

} // namespace AdifModes
