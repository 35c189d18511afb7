#pragma once
#include "config_editor/ConfigFamilies.h"

namespace fenlor {

// The dialog side of the Vexa Ultra: fills the configuration dialog from the
// records and, on Upload, packs the dates, clock, names and lists the user
// edited back into them; any other close leaves the records as they were.
ConfigFamily VU_ConfigFamily();
// Carries the records into the dialog, shows it and returns its result.
int VU_LoadConfigurationForm();

}  // namespace fenlor
