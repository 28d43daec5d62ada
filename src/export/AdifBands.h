#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The bands of ADIF 3 with their frequency ranges, and how they meet the log's band labels.
namespace AdifBands {

// The ADIF band written for a label: the ADIF name of the label's band, or else the ADIF band
// whose range holds the label read as megahertz ("433" -> "70CM"); empty when there is neither.
QString nameOfLabel(QStringView label);

// The log's label of the band with this ADIF name, compared without regard to case; nothing for
// a name ADIF does not have or a band the log has no label for (630M).
std::optional<QString> labelOfName(QStringView adifName);

// The log's label of the band whose ADIF range holds the frequency (megahertz, a point before
// the decimals); nothing for a text that is no such number or a frequency outside the log's bands.
std::optional<QString> labelOfFrequency(QStringView megahertz);

} // namespace AdifBands
