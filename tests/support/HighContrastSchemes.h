// Test helper: high contrast under Wine, whose SPI_SETHIGHCONTRAST fails. The mode is given through
// the form library's source of it, and Windows' High Contrast Black and White colours are set with
// SetSysColors; the fixture puts both back after each test.
#pragma once

#include "platform/Forms.h"
#include "platform/HighContrast.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>

// The system colours the windows paint with, as Windows' two high-contrast themes set them.
inline const int HighContrastElements[] = {COLOR_BTNFACE,    COLOR_BTNTEXT,  COLOR_WINDOW,       COLOR_WINDOWTEXT,
                                           COLOR_HOTLIGHT,   COLOR_GRAYTEXT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
                                           COLOR_3DDKSHADOW, COLOR_3DLIGHT,  COLOR_HIGHLIGHT,    COLOR_HIGHLIGHTTEXT};
constexpr int HighContrastElementCount = int(std::size(HighContrastElements));

struct THighContrastScheme {
    const char* Name;
    COLORREF Colours[HighContrastElementCount];
};
inline const THighContrastScheme HighContrastSchemes[] = {
    {"High Contrast Black",
     {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0), RGB(63, 242, 63),
      RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255), RGB(192, 192, 192), RGB(26, 235, 255), RGB(0, 0, 0)}},
    {"High Contrast White",
     {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 159), RGB(96, 0, 0), RGB(0, 0, 0),
      RGB(128, 128, 128), RGB(0, 0, 0), RGB(192, 192, 192), RGB(55, 0, 110), RGB(255, 255, 255)}},
};

inline bool HighContrastForTest = false;

class HighContrastTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < HighContrastElementCount; ++i)
            FSaved[i] = GetSysColor(HighContrastElements[i]);
        HighContrastSource = [] { return HighContrastForTest; };
        HighContrastForTest = false;
        ReadHighContrast();
    }
    void TearDown() override
    {
        PutBackColours();
        HighContrastSource = FOriginal;
        HighContrastForTest = false;
        ReadHighContrast();
    }

    // The scheme's colours and the mode on, told to the form as Windows tells it.
    void TurnOn(const THighContrastScheme& scheme, TForm& form)
    {
        ASSERT_TRUE(SetSysColors(HighContrastElementCount, HighContrastElements, scheme.Colours));
        HighContrastForTest = true;
        Tell(form);
    }
    // The mode off, told to the form; the scheme's colours stay until PutBackColours.
    void TurnOff(TForm& form)
    {
        HighContrastForTest = false;
        Tell(form);
    }
    void PutBackColours() { SetSysColors(HighContrastElementCount, HighContrastElements, FSaved); }

private:
    static void Tell(TForm& form) { SendMessageA(form.GetHandle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0); }

    COLORREF FSaved[HighContrastElementCount]{};
    THighContrastSource FOriginal = HighContrastSource;
};
