/*
 * Translates between the program's band labels, ADIF band names and frequencies in megahertz.
 * BandTable links labels to ADIF names, and the range table here links frequencies to ADIF names,
 * so a frequency reaches a label by way of the name. Text that fits no band gives an empty result,
 * not an error.
 */
#include "AdifBands.h"

#include "BandTable.h"

#include <QLatin1StringView>

namespace {

// Both limits belong to the band.
struct Range
{
    const char* name;
    double lower;
    double upper;
};

// The band enumeration of ADIF 3.1.4, in megahertz.
constexpr Range kRanges[] = {
    { "2190M", 0.1357, 0.1378 },
    { "630M", 0.472, 0.479 },
    { "560M", 0.501, 0.504 },
    { "160M", 1.8, 2.0 },
    { "80M", 3.5, 4.0 },
    { "60M", 5.06, 5.45 },
    { "40M", 7.0, 7.3 },
    { "30M", 10.1, 10.15 },
    { "20M", 14.0, 14.35 },
    { "17M", 18.068, 18.168 },
    { "15M", 21.0, 21.45 },
    { "12M", 24.89, 24.99 },
    { "10M", 28.0, 29.7 },
    { "8M", 40.0, 45.0 },
    { "6M", 50.0, 54.0 },
    { "5M", 54.000001, 69.9 },
    { "4M", 70.0, 71.0 },
    { "2M", 144.0, 148.0 },
    { "1.25M", 222.0, 225.0 },
    { "70CM", 420.0, 450.0 },
    { "33CM", 902.0, 928.0 },
    { "23CM", 1240.0, 1300.0 },
    { "13CM", 2300.0, 2450.0 },
    { "9CM", 3300.0, 3500.0 },
    { "6CM", 5650.0, 5925.0 },
    { "3CM", 10000.0, 10500.0 },
    { "1.25CM", 24000.0, 24250.0 },
    { "6MM", 47000.0, 47200.0 },
    { "4MM", 75500.0, 81000.0 },
    { "2.5MM", 119980.0, 123000.0 },
    { "2MM", 134000.0, 149000.0 },
    { "1MM", 241000.0, 250000.0 },
    { "SUBMM", 300000.0, 7500000.0 },
};

// The ranges don't overlap, so the first match is the only one: 54.0 is still 6M, because 5M
// starts at 54.000001.
const char* rangeName(double megahertz)
{
    for (const Range& r : kRanges) {
        if (megahertz >= r.lower && megahertz <= r.upper)
            return r.name;
    }
    return nullptr;
}

// A decimal number as ADIF writes one: digits with at most one point, nothing else.
std::optional<double> number(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty() || t.size() > 24)
        return std::nullopt;
    int points = 0;
    for (QChar c : t) {
        // Signs, exponents and commas are refused, so "-7", "1e3" and "14,2" are no numbers.
        // isDigit() also accepts digits of other scripts, hence the ASCII test.
        if (c == u'.')
            ++points;
        else if (!c.isDigit() || c.unicode() > 0x7F)
            return std::nullopt;
    }
    if (points > 1 || t == u".")
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

namespace AdifBands {

QString nameOfLabel(QStringView label)
{
    // The table goes first, so a label it knows is never read as a frequency. Otherwise "14.2"
    // falls within 14.0 to 14.35 and gives "20M".
    if (const BandInfo* band = BandTable::find(label))
        return QString::fromLatin1(band->adifName);
    if (const std::optional<double> mhz = number(label)) {
        if (const char* name = rangeName(*mhz))
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<QString> labelOfName(QStringView adifName)
{
    const QStringView name = adifName.trimmed();
    for (const BandInfo& band : BandTable::all()) {
        if (name.compare(QLatin1StringView(band.adifName), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(band.label);
    }
    // Also reached for a valid ADIF band that BandTable does not hold.
    return std::nullopt;
}

std::optional<QString> labelOfFrequency(QStringView megahertz)
{
    const std::optional<double> mhz = number(megahertz);
    if (!mhz)
        return std::nullopt;
    const char* name = rangeName(*mhz);
    // 7.05 gives "40M", and then the label of that band. A frequency between bands has no name and
    // so no label.
    return name ? labelOfName(QString::fromLatin1(name)) : std::nullopt;
}

} // namespace AdifBands
