#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The modes of ADIF 3 and their submodes. The log keeps one mode name per QSO, spelled as
// ADIF 2 spelled it: many of those names (PSK31, JT65A, USB) are submodes in ADIF 3, written
// as MODE and SUBMODE there.
namespace AdifModes {

struct Mode
{
    QString mode;
    // Empty when the name is a mode of its own.
    QString submode;
};

// The ADIF 3 MODE and SUBMODE of a mode of the log (compared in capitals); nothing for a name
// ADIF does not know.
std::optional<Mode> ofLogMode(QStringView logMode);

// The mode the log keeps for an ADIF record's MODE and SUBMODE (either may be an ADIF 2 name
// or in small letters): the submode where ADIF knows it, the mode otherwise. USB and LSB are
// kept as SSB, the log's name for both. Nothing when the mode is unknown to ADIF.
std::optional<QString> logModeOf(QStringView mode, QStringView submode);

} // namespace AdifModes
