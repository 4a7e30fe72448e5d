/*
 * Builds the entry texts of the settings pages' lists, where an entry's position is the value it
 * selects.
 */
#include "pages/PageLists.h"

std::vector<std::string> ChannelListTexts() {
    std::vector<std::string> texts;
    for (int channel = 1; channel <= 16; ++channel)
        texts.push_back(std::to_string(channel));
    return texts;
}

std::vector<std::string> ControllerListTexts() {
    // 128 entries: index 0 reads "0 (Off)", and indexes 1..127 are plain numbers.
    std::vector<std::string> texts{"0 (Off)"};
    for (int cc = 1; cc <= 127; ++cc)
        texts.push_back(std::to_string(cc));
    return texts;
}

std::vector<std::string> HeelCalibListTexts() {
    std::vector<std::string> texts;
    // 129 entries: index 0 shows -64, index 64 shows 0, index 128 shows 64.
    for (int shown = -64; shown <= 64; ++shown)
        texts.push_back(std::to_string(shown));
    return texts;
}

const std::vector<std::string>& ZerbModeListTexts() {
    // Built on the first call and kept for the program's life, so callers may hold on to the
    // returned reference.
    static const std::vector<std::string> texts{"Only Send to a Device", "Both Send and Receive to a Device",
                                                "Only Receive from a Controller",
                                                "Receive and Send to a Controller"};
    return texts;
}

const std::vector<std::string>& CurveListTexts() {
    static const std::vector<std::string> texts{"NORMAL (Linear)",     "SLOW (Lin->Log)",
                                                "FAST (Log->Lin)",     "REV NORMAL (Linear)",
                                                "REV SLOW (Lin->Log)", "REV FAST (Log->Lin)"};
    return texts;
}
