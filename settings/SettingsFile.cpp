// The settings file operations of every layout.
#include "settings/EEBASE.h"
#include "settings/SafeFileWriter.h"
#include "settings/TextFileReader.h"

bool EEBASE::SaveToFile(const std::string& path) {
    try {
        return WriteFileSafely(path, ToXml());
    } catch (...) {
        return false;
    }
}

bool EEBASE::LoadFromFile(const std::string& path) {
    try {
        std::string text;
        return ReadTextFileLines(path, text) && FromXml(text);
    } catch (...) {
        return false; // FromXml has put the object back as it was
    }
}
