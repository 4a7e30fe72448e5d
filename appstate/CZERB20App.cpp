/*
 * Firmware 2.0 by default, so the version-2 settings layout is chosen.
 */
#include "appstate/CZERB20App.h"

CZERB20App::CZERB20App() : m_fwMajor(2), m_fwMinor(0), m_blMajor(0), m_blMinor(0), m_offline(0) {}
