/*
 * Sends the whole settings image through the communicator's WriteMemory. Any failure, reported or
 * thrown, is shown to the user with the count of blocks the box confirmed.
 */
#include "pages/SettingsWrite.h"

#include "link/CMIDICommunicator.h"
#include "link/SysExProtocol.h"
#include "platform/ui/MessageBox.h"
#include "settings/EEBASE.h"

#include <QString>

#include <exception>

namespace {

QString WriteFailureText(int confirmedBlocks, int blocks, const QString& deviceError = QString()) {
    QString text = QStringLiteral("Failed writing configuration data\r\nThe ZERB-20 confirmed %1 of %2 "
                                  "blocks; it may hold a mix of old and new settings.")
                       .arg(confirmedBlocks)
                       .arg(blocks);
    if (!deviceError.isEmpty())
        text += QStringLiteral("\r\n") + deviceError;
    return text;
}

} // namespace

bool WriteSettingsToBox(EEBASE& settings) {
    const auto length = static_cast<std::uint16_t>(settings.GetImageSize());
    // Rounds up, so a partly filled last block counts as a whole block.
    const int blocks = static_cast<int>((length + MEMORY_BLOCK_SIZE - 1) / MEMORY_BLOCK_SIZE);
    // Reported as whatever WriteMemory left in it, also when WriteMemory throws; it stays 0 if
    // nothing updated it.
    int confirmed = 0;
    try {
        if (g_communicator.WriteMemory(settings.GetImage(), length, &confirmed))
            return true;
    } catch (const std::exception& error) {
        // The exception's text is added below the block count.
        ui::messageBox(WriteFailureText(confirmed, blocks, QString::fromLocal8Bit(error.what())));
        return false;
    }
    ui::messageBox(WriteFailureText(confirmed, blocks));
    return false;
}
