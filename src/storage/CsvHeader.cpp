/*
 * Maps a definition's columns to the cells of a log file's first line, and builds such a line from
 * the definition. Each name in the line is looked up in the column list and leaves its cell index
 * there; columns still without one are then numbered after the last cell, so every column ends up
 * with a place of its own. A throw leaves the list partly filled.
 */
#include "CsvHeader.h"

#include "CsvError.h"
#include "CsvFieldDef.h"

#include <QStringList>

namespace CsvHeader {

namespace {

    QString cleaned(QStringView item)
    {
        QStringView name = trimBlanksAndTabs(item);
        while (!name.isEmpty() && (name.back() == u'\r' || name.back() == u'\n'))
            name.chop(1);
        // The name ends at the first colon: "CALL:$20" gives "CALL", while ":$20" gives an empty
        // name, which process() rejects.
        const qsizetype colon = name.indexOf(u':');
        if (colon >= 0)
            name = name.left(colon);
        return name.toString();
    }

    // A name quoted in a message is cut to 40 characters, as the format's other messages cut
    // what they quote.
    QString quotedName(const QString& name)
    {
        constexpr qsizetype kQuoted = 40;
        return name.size() > kQuoted ? name.left(kQuoted) + QStringLiteral("...") : name;
    }

} // namespace

QString fromColumns(const std::vector<CsvColumn>& columns)
{
    QStringList names;
    for (const CsvColumn& c : columns)
        names << c.name;
    return names.join(QChar(CsvFieldDef::kSeparator));
}

QString process(const QString& header, std::vector<CsvColumn>& columns, const QString& tableName)
{
    // Minus one marks a column as not found yet; the last loop relies on it, whatever index an
    // earlier use left.
    for (CsvColumn& c : columns)
        c.physical = -1;
    // The split keeps empty items, so a doubled or trailing separator raises the error below.
    const QStringList items = header.split(QChar(CsvFieldDef::kSeparator));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString name = cleaned(items[i]);
        if (name.isEmpty())
            throw CsvError(CsvFieldDef::withTableName(tableName,
                               QStringLiteral("Error processing first line of CSV file")),
                1, tableName);
        CsvColumn* found = nullptr;
        for (CsvColumn& c : columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                found = &c;
                break;
            }
        }
        if (!found)
            throw CsvError(CsvFieldDef::withTableName(tableName,
                               QStringLiteral("ProcessCsvHeaderRow: Field %1 found in file, but "
                                              "not in field definitions")
                                   .arg(quotedName(name))),
                1, tableName);
        found->physical = static_cast<int>(i);
    }
    QString result = header;
    // With columns A, B, C and the header "B;A", A gets 1 and B gets 0; C then gets 2 and the
    // header becomes "B;A;C".
    int next = static_cast<int>(items.size());
    for (CsvColumn& c : columns) {
        if (c.physical < 0) {
            c.physical = next++;
            result += QChar(CsvFieldDef::kSeparator) + c.name;
        }
    }
    return result;
}

} // namespace CsvHeader
