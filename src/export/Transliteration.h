#pragma once

#include <QString>
#include <QStringView>

// ASCII forms of names and addresses for files that contest robots read as plain ASCII
// (EDI, Cabrillo, ADI).
namespace Transliteration {

// True when every character is 7-bit ASCII.
bool isAscii(QStringView text);

// The text in 7-bit ASCII: Cyrillic letters by the Latin table of machine-readable passports
// (ICAO 9303: Ж ZH, Х KH, Ц TS, Щ SHCH, Ю IU, Я IA, Ь dropped), Latin letters without their
// accents (Łódź -> Lodz, Straße -> Strasse), typographic quotes and dashes as their plain forms;
// any other character becomes "?". A capital that stands for several letters is written "Zh"
// before a small letter and "ZH" in a word of capitals.
QString toAscii(QStringView text);

} // namespace Transliteration
