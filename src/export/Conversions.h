#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

struct BandInfo;

// The conversions the exports share: a band label or a mode as each output format names it.
// Labels and modes are compared character for character, with case and without trimming.

// The band of a label given as UTF-8, compared byte for byte; nullptr for any other text.
const BandInfo* bandOfLabel(std::string_view label);

// ADIF band name of a band label ("144" -> "2M"); empty for a label without one.
QString AdifBandName(QStringView bandLabel);
// Frequency field of a Cabrillo QSO line ("3.5" -> "3500", "1300" -> "1.2G"); empty for a
// label without one.
QString CabrilloFrequency(QStringView bandLabel);
// The whole "PBand=" line of a REG1TEST header. Up to 432 MHz the label in megahertz (430 is
// written as the 432 band); above it gigahertz with up to 15 significant digits and a decimal
// comma ("1,3 GHz"), as the format and every program write it on any computer. Throws AppError
// when the label is not a whole number.
QString EdiBandText(QStringView bandLabel);
// Cabrillo mode of a mode ("SSB" -> "PH"); empty for a mode without one.
QString CabrilloMode(QStringView mode);
std::string_view cabrilloModeOf(std::string_view utf8Mode);
// One-digit REG1TEST mode code; "0" for any mode without one, the empty text included.
QString ModeToEdiCode(QStringView mode);
std::string_view ediModeCodeOf(std::string_view utf8Mode);

// A whole number as the runtime reads one strictly: an optional sign and decimal digits,
// nothing else, within 32 bits.
std::optional<int> parseStrictInt(QStringView text);
