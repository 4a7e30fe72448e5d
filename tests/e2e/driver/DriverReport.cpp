/*
 * Strips carriage returns, escapes line feeds as \n, writes the UTF-8 text and a newline, and
 * flushes at once.
 */
#include "tests/e2e/driver/DriverReport.h"

#include <cstdio>

namespace e2e {

void Say(const QString& line) {
    QString text = line;
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace e2e
