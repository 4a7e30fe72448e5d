/*
 * Maps string table ids to their English text through a switch; an id without a case yields an
 * empty QString.
 */
#include "res/Strings.h"

namespace res {

QString LoadString(int id) {
    switch (id) {
    case IDS_ABOUTBOX:
        // The & marks the next letter as the menu mnemonic.
        return QStringLiteral("&About ZERB20...");
    case IDS_PLEASE_WAIT:
        return QStringLiteral("Please wait");
    case IDS_CONNECT_HINT:
        return QStringLiteral("Make sure you have connected the ZERB-20 properly using a USB-to-MIDI adapter "
                              "cable and then press the Connect button.");
    default:
        return {};
    }
}

} // namespace res
