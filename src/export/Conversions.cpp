/*
 * Translates band labels and modes into the names the export formats use. Most answers come from
 * fixed tables, bands from BandTable and modes from the two here, and a text without a row gives
 * an empty or fallback value. The QString mode functions go through their UTF-8 counterparts, so
 * both agree. EdiBandText instead computes from the label's number, read by parseStrictInt, and
 * throws AppError when there is none.
 */
#include "Conversions.h"

#include "AppError.h"
#include "BandTable.h"

#include <QLatin1StringView>

#include <array>
#include <limits>
#include <utility>

namespace {

using ModeRow = std::pair<const char*, const char*>;

// The result views a table's literal or the fallback, never the key, so callers may pass a
// temporary string as key; the fallback must outlive the result.
std::string_view lookUp(std::string_view key, const auto& rows, const char* fallback)
{
    for (const ModeRow& row : rows) {
        if (key == row.first)
            return row.second;
    }
    return fallback;
}

constexpr std::array<ModeRow, 6> kCabrilloModes { {
    { "CW", "CW" },
    { "FM", "FM" },
    { "SSB", "PH" },
    { "AM", "PH" },
    { "RTTY", "RY" },
    { "TOR", "RY" },
} };

constexpr std::array<ModeRow, 7> kEdiModes { {
    { "SSB", "1" },
    { "CW", "2" },
    { "FM", "6" },
    { "AM", "5" },
    { "RTTY", "7" },
    { "SSTV", "8" },
    { "ATV", "9" },
} };

QString latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

const BandInfo* bandOfLabel(std::string_view label)
{
    // The labels' lengths are taken once: every record of an export asks.
    static const std::array<std::string_view, BandTable::kBandCount> labels = [] {
        std::array<std::string_view, BandTable::kBandCount> all {};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = BandTable::all()[i].label;
        return all;
    }();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i] == label)
            return &BandTable::all()[i];
    }
    return nullptr;
}

QString AdifBandName(QStringView bandLabel)
{
    const BandInfo* band = BandTable::find(bandLabel);
    return band ? QString::fromLatin1(band->adifName) : QString();
}

QString CabrilloFrequency(QStringView bandLabel)
{
    const BandInfo* band = BandTable::find(bandLabel);
    return band ? QString::fromLatin1(band->cabrilloFrequency) : QString();
}

QString EdiBandText(QStringView bandLabel)
{
    // A label with a decimal point, such as "3.5", is no whole number and ends in the exception.
    const std::optional<int> megahertz = parseStrictInt(bandLabel);
    if (!megahertz) {
        throw AppError(
            QStringLiteral("'%1' is not a valid integer value").arg(bandLabel.toString()));
    }
    const QString prefix = QStringLiteral("PBand=");
    // Tested before the next range, which would otherwise write 430 unchanged.
    if (*megahertz == 430)
        return prefix + QStringLiteral("432 MHz");
    if (*megahertz <= 432)
        return prefix + bandLabel.toString() + QStringLiteral(" MHz");
    // QString::number writes a point whatever the locale, so replacing it is enough: 1300 becomes
    // 1.3, then "1,3". The 'g' format drops trailing zeros, so 10000 gives "10".
    QString gigahertz = QString::number(*megahertz / 1000.0, 'g', 15);
    gigahertz.replace(u'.', u',');
    return prefix + gigahertz + QStringLiteral(" GHz");
}

QString CabrilloMode(QStringView mode)
{
    return latin(cabrilloModeOf(mode.toUtf8().toStdString()));
}

std::string_view cabrilloModeOf(std::string_view mode) { return lookUp(mode, kCabrilloModes, ""); }

QString ModeToEdiCode(QStringView mode)
{
    return latin(ediModeCodeOf(mode.toUtf8().toStdString()));
}

std::string_view ediModeCodeOf(std::string_view mode) { return lookUp(mode, kEdiModes, "0"); }

std::optional<int> parseStrictInt(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Catches both an empty text and a sign with no digits after it.
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Checked after each digit, so value cannot overflow however long the text is. One more
        // than the int maximum is let through because -2147483648 has that magnitude; without the
        // minus, the range check after the loop refuses it.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}
