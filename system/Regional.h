// The user's regional settings as Windows reports them now: what shapes the settings store's
// number, date and time texts.
#pragma once

#include "text/DateText.h"

// Each reads afresh at every call, so that a change shows at once. Unset values take Windows' own
// defaults: "." as decimal separator, and the two-digit-year window 1950 to 2049.
RegionalSettings UserRegionalSettings();
std::string UserDecimalSeparator();
