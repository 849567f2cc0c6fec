// Windows' high-contrast mode, which programs are asked to follow: while it is on, pictures
// behind text give way to the system's colours and every text takes the system's colour for its
// place, so that the user's chosen colours alone decide what contrasts with what.
#pragma once

// Whether the mode is on, as last read: at first use, then at each ReadHighContrast.
bool HighContrastOn();
// Reads the mode again (a form does at WM_SETTINGCHANGE and WM_SYSCOLORCHANGE).
void ReadHighContrast();
// Where the mode is read: by default HCF_HIGHCONTRASTON of HighContrastFlags. Wine refuses
// SPI_SETHIGHCONTRAST, so tests put a function of their own here.
using THighContrastSource = bool (*)();
extern THighContrastSource HighContrastSource;
// Where the default source reads SPI_GETHIGHCONTRAST's flags; 0 where the call fails. Windows sets
// HCF_AVAILABLE beside them wherever the mode can be had, on or off, and Wine never does, so tests
// of their reading put flags of their own here.
using THighContrastFlags = unsigned long (*)();
extern THighContrastFlags HighContrastFlags;
