/*
 * Shows the About box, built wholly from its dialog template.
 */
#include "app/CAboutDlg.h"

#include "res/AboutDialogTemplate.h"

CAboutDlg::CAboutDlg() : ui::Dialog(res::AboutDialogTemplate()) {}
