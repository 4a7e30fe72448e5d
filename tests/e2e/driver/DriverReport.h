#pragma once

#include <QString>

namespace e2e {

// Writes one report line of the driver to standard output at once, in UTF-8, with its line breaks
// written as \n so that a report stays one line.
void Say(const QString& line);

} // namespace e2e
