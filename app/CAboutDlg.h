#pragma once

#include "platform/ui/Dialog.h"

// The About box.
class CAboutDlg : public ui::Dialog {
public:
    CAboutDlg();
};
