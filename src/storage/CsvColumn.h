#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>

// How a column's cells are written and read; the order is that of the file format's own
// list, whose first member is never given to a column.
enum class CsvColumnKind : std::uint8_t {
    Null,
    String,
    Numeric,
    AsciiDateTime,
    GmtDateTime,
    TzDateTime,
    AsciiDate,
    AsciiTime,
    StringUtf8,
};

// One column of the log file, as the column definition declares it.
struct CsvColumn
{
    QString name;
    QChar letter; // '$', '~', '%', '!', '&', '@', '/', '*', '#' or '-'
    CsvColumnKind kind = CsvColumnKind::String;
    int size = 0; // declared size of a text column, 0 for the other letters
    int budget = 0; // what the column counts against the record text limit
    int physical = -1; // 0-based cell index in the lines being read, -1 until known
};

// Blanks and tabs at both ends are not part of a column name or a definition item.
inline QStringView trimBlanksAndTabs(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b);
}
