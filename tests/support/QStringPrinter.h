#pragma once

// Lets GoogleTest print a QString in a failed expectation as its text, and a QColor as its name,
// not as bytes.

#include <QColor>
#include <QString>

#include <ostream>
#include <string>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << (colour.isValid() ? colour.name(QColor::HexArgb).toStdString() : std::string("no colour"));
}
QT_END_NAMESPACE
