#pragma once

#include "StationData.h"

class IniFile;

// The station's data and the entry switches as the options dialog stored them in section
// "Options" of the settings file, for the exports and the command-line converter, which have
// no dialog. The keys and the value rules are the dialog's own (leCall_Text, texts without
// surrounding blanks, TRUE/YES/Y or a number for a switch, a negative FormVersion keeps every
// initial value); the dialog remains the only writer.
namespace StationSettings {

StationData read(IniFile& settings);

} // namespace StationSettings
