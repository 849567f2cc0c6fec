// Windows' high-contrast mode, read once and again when the system says its settings changed.
#include "platform/HighContrast.h"

#include <windows.h>

namespace {
unsigned long SystemHighContrastFlags()
{
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) ? hc.dwFlags : 0;
}

bool HighContrastFromFlags()
{
    return (HighContrastFlags() & HCF_HIGHCONTRASTON) != 0;
}

// Kept between reads: asked at each paint, Windows would be asked 50 times a second per control.
bool Known = false;
bool On = false;
}

THighContrastFlags HighContrastFlags = &SystemHighContrastFlags;
THighContrastSource HighContrastSource = &HighContrastFromFlags;

bool HighContrastOn()
{
    if (!Known)
        ReadHighContrast();
    return On;
}

void ReadHighContrast()
{
    On = HighContrastSource();
    Known = true;
}
