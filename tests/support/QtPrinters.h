#pragma once

#include <QString>

#include <ostream>

// GoogleTest prints Qt's texts as text (and lists of them element by element) instead of as
// bytes when a check fails.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
