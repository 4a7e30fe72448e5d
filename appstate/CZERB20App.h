#pragma once

#include <cstdint>

// The application object: the connected box's version bytes and the off-line flag, which
// decide the settings layout and the features the pages offer.
class CZERB20App {
public:
    CZERB20App();

    // Runs the main dialog as the program's whole life; false, as the program then ends.
    // Defined with the main dialog (zerb_app).
    bool InitInstance();

    uint8_t m_fwMajor; // 2 or more selects the version-2 settings layout
    uint8_t m_fwMinor;
    uint8_t m_blMajor; // 0: the normal firmware answered the last version query
    uint8_t m_blMinor;
    int m_offline; // 1 while the off-line mode is on
};

// The single application object (AppGlobals.cpp tells how the globals' order is kept).
extern CZERB20App theApp;
