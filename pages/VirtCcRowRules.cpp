#include "pages/VirtCcRowRules.h"

using namespace VirtCcOper;

VirtCcRowLook ApplyCcRowRules(int point, int oper, int fromCh, int toCh, int fromCC, int& toCC, int& keep) {
    VirtCcRowLook look;
    const bool on = point != 0;
    look.detailsShown = on;
    look.copyShown = on;
    look.toCCShown = on;

    // A point of operation of -1 (list without a selection) shows the row's controls but applies
    // no operation rule until the value has gone through the settings object.
    if (point > 0) {
        look.copyShown = !(oper == kRemove || oper == kRemoveRange || oper == kToeToggle);
        look.toCCShown = !(oper == kRemove || oper == kCcToPc);
        if (oper == kRemoveRange && fromCC > toCC)
            toCC = fromCC;
    }

    look.keepEnabled = oper == kCcToPc || toCC != fromCC || toCh != fromCh;
    if (!look.keepEnabled)
        keep = 0;
    return look;
}
