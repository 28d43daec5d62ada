/*
 * Turns a log file into records in two passes. The first splits the bytes into lines, lets the
 * header decide which cell each column reads, and checks, cuts and splits every data line. The
 * second converts the cells by the kind of their column and posts each row through the loading
 * rules into a local working table. The cell numbers link the passes: readHeader must have set
 * them before a row is converted. An error in either pass is thrown, so a caller gets the whole
 * log or nothing.
 */
#include "ReferenceLogReader.h"

#include "AppError.h"
#include "CodePage.h"
#include "CsvError.h"
#include "LoadingRules.h"
#include "MessageTexts.h"
#include "ReferenceText.h"
#include "RegionalSettings.h"
#include "WorkingTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace ReferenceLogReader {

namespace {

    // Compared with the number of separators, so 119 separators (120 cells) pass and 120 are
    // refused.
    constexpr int kMaxCells = 120;
    // Counted in UTF-16 units, while the next limit counts UTF-8 bytes. Plain ASCII meets this one
    // first; 8192 Cyrillic letters are short enough here but take 16384 bytes and break the other.
    constexpr qsizetype kMaxLineChars = 16382;
    constexpr qsizetype kMaxLineBytes = 16383;
    // Text of a line beyond this is dropped without an error.
    constexpr qsizetype kRecordTextBytes = 2048;
    // A name or a line quoted in a message is cut to this many characters.
    constexpr qsizetype kQuoted = 40;

    enum class Kind { Text, Integer, DateTime };

    struct Column
    {
        const char* name;
        Field field;
        Kind kind;
        // Read only for text columns; the others carry 0.
        int size; // what a text read from the file may hold
        // Stays -1 until readHeader runs, which leaves no column without a cell number.
        int cell = -1; // where the header puts it
    };

    // The program's columns in file order, written out as the file's column definition gives
    // them, with the sizes of the fields that take their values.
    std::vector<Column> programColumns()
    {
        // Built anew for each call, because readHeader writes the cell numbers into the caller's
        // copy.
        return {
            { "LOG_ID", Field::Id, Kind::Integer, 0 },
            { "LOG_CALL", Field::Call, Kind::Text, 20 },
            { "LOG_RST_RCVD", Field::RstRcvd, Kind::Text, 20 },
            { "LOG_RST_SENT", Field::RstSent, Kind::Text, 20 },
            { "LOG_GRIDSQUARE", Field::GridSquare, Kind::Text, 20 },
            { "LOG_BAND", Field::Band, Kind::Text, 20 },
            { "LOG_MODE", Field::Mode, Kind::Text, 20 },
            { "LOG_TIME", Field::Time, Kind::Text, 20 },
            { "LOG_CNTY", Field::Cnty, Kind::Text, 254 },
            { "LOG_QSO_DATE", Field::QsoDate, Kind::DateTime, 0 },
            { "LOG_DATE", Field::Date, Kind::DateTime, 0 },
            { "LOG_NUMBER_RCVD", Field::NumberRcvd, Kind::Text, 20 },
            { "LOG_NUMBER_SENT", Field::NumberSent, Kind::Text, 20 },
            { "LOG_NUMBER_ADD_SENT", Field::NumberAddSent, Kind::Text, 20 },
            { "LOG_NUMBER_ADD_RCVD", Field::NumberAddRcvd, Kind::Text, 20 },
            { "LOG_MYCALL", Field::MyCall, Kind::Text, 50 },
        };
    }

    // One record's bytes without the closing line break, and the 1-based line of the file on which
    // it starts.
    struct Line
    {
        QByteArray bytes;
        int number = 0;
    };

    // The file's lines: a line break outside quotes ends one; every quote flips the quotes.
    // CR, LF and CR LF each count as a line of the file, also inside quotes.
    std::vector<Line> linesOf(const QByteArray& d)
    {
        std::vector<Line> lines;
        int number = 1;
        qsizetype i = 0;
        // Runs only while bytes are left, so a line break at the very end adds no empty line.
        // Empty lines in between are kept, for the caller to skip.
        while (i < d.size()) {
            Line line;
            line.number = number;
            bool inQuotes = false;
            for (; i < d.size(); ++i) {
                const char c = d[i];
                if (c == '"')
                    inQuotes = !inQuotes;
                const bool lineBreak = c == '\r' || c == '\n';
                if (lineBreak && !inQuotes)
                    break;
                if (lineBreak && !(c == '\r' && i + 1 < d.size() && d[i + 1] == '\n'))
                    ++number;
                line.bytes.append(c);
            }
            if (i < d.size()) {
                ++number;
                // Steps over the line break that ended the line, two bytes for CR LF and one
                // otherwise.
                i += d[i] == '\r' && i + 1 < d.size() && d[i + 1] == '\n' ? 2 : 1;
            }
            // A line can end in a break here only when a quote was left open up to the end of the
            // file; elsewhere the break was never appended.
            while (line.bytes.endsWith('\r') || line.bytes.endsWith('\n'))
                line.bytes.chop(1);
            lines.push_back(line);
        }
        return lines;
    }

    bool isBlankOrTab(QChar c) { return c == u' ' || c == u'\t'; }

    // Takes off spaces and tabs only. QString::trimmed would also remove line breaks, which may
    // belong to a value. Blanks inside a quoted cell stay, since the quotes stand at its ends.
    QString trimmedOfBlanks(QString s)
    {
        while (!s.isEmpty() && isBlankOrTab(s.front()))
            s.remove(0, 1);
        while (!s.isEmpty() && isBlankOrTab(s.back()))
            s.chop(1);
        return s;
    }

    QString quotedForMessage(const QString& s)
    {
        return s.size() > kQuoted ? s.left(kQuoted) + QStringLiteral("...") : s;
    }

    CsvError lineError(const QString& message, int line, const QString& path)
    {
        return CsvError(message, line, path);
    }

    // The limits of one line's text, given as UTF-8.
    void checkLine(const QByteArray& utf8, int separators, int line, const QString& path)
    {
        // Decoded only to count characters and to quote the start of the line in the message.
        const QString text = QString::fromUtf8(utf8);
        if (text.size() > kMaxLineChars)
            throw lineError(QStringLiteral("CSV string is too long: %1...").arg(text.left(kQuoted)),
                line, path);
        // A line with too many bytes gets the same message as one with too many cells.
        if (separators >= kMaxCells || utf8.size() > kMaxLineBytes)
            throw lineError(
                QStringLiteral("JvCsvData - Internal Limit of MAXCOLUMNS (120) reached. "
                               "CSV Data has too many columns"),
                line, path);
    }

    // Sets each column's cell from the header's names.
    void readHeader(QString header, std::vector<Column>& columns, const QString& path)
    {
        // With no file content or an empty first line, the program's own names serve as the
        // header, so the cells are read in the program's order.
        if (header.isEmpty()) {
            QStringList names;
            for (const Column& c : columns)
                names << QString::fromLatin1(c.name);
            header = names.join(u';');
        }
        // A plain split that pays no heed to quotes, unlike the one for data lines.
        const QStringList items = header.split(u';');
        for (int i = 0; i < items.size(); ++i) {
            QString name = trimmedOfBlanks(items[i]);
            while (name.endsWith(u'\r') || name.endsWith(u'\n'))
                name.chop(1);
            // Whatever follows a colon is ignored: "LOG_CALL:x" names LOG_CALL.
            if (name.contains(u':'))
                name = name.left(name.indexOf(u':'));
            // A separator at the end of the header is refused here too, because the split yields
            // an empty last name.
            if (name.isEmpty())
                throw CsvError(
                    path + QStringLiteral(": Error processing first line of CSV file"), 1, path);
            Column* found = nullptr;
            for (Column& c : columns) {
                if (name.compare(QString::fromLatin1(c.name), Qt::CaseInsensitive) == 0)
                    found = &c;
            }
            // An unknown name refuses the whole file, while a column the header leaves out is
            // accepted below.
            if (!found)
                throw CsvError(path
                        + QStringLiteral(
                            ": ProcessCsvHeaderRow: Field %1 found in file, but not in "
                            "field definitions")
                              .arg(quotedForMessage(name)),
                    1, path);
            // When a name stands twice in the header, the later cell wins.
            found->cell = i;
        }
        // Columns the header lacks take the cells behind its last one, in program order. With the
        // four names LOG_CALL, LOG_DATE, LOG_QSO_DATE and LOG_ID, LOG_RST_RCVD gets cell 4. Lines
        // that are no longer than the header read as empty there.
        int next = static_cast<int>(items.size());
        for (Column& c : columns) {
            if (c.cell < 0)
                c.cell = next++;
        }
    }

    // A line's cells, from its UTF-8 text as a record keeps it.
    QStringList cellsOf(const QByteArray& utf8)
    {
        // The quotes stay in the cells, and textValue takes them off. Splitting by bytes works
        // because UTF-8 never uses the bytes of a semicolon or a quote inside a longer character.
        QStringList cells;
        QByteArray cell;
        bool inQuotes = false;
        for (const char c : utf8) {
            if (c == '"')
                inQuotes = !inQuotes;
            if (c == ';' && !inQuotes) {
                cells << QString::fromUtf8(cell);
                cell.clear();
            } else {
                cell.append(c);
            }
        }
        // The last cell has no separator behind it, so even an empty text gives one cell.
        cells << QString::fromUtf8(cell);
        return cells;
    }

    int separatorsOf(const QByteArray& bytes)
    {
        // Follows the same quote rule as cellsOf, so a line has one cell more than this count.
        int count = 0;
        bool inQuotes = false;
        for (const char c : bytes) {
            if (c == '"')
                inQuotes = !inQuotes;
            else if (c == ';' && !inQuotes)
                ++count;
        }
        return count;
    }

    // Takes off the outer quotes and joins doubled ones, then fits the text to the code page and
    // the field. It only ever sets lost to true, so the caller must start it at false.
    QString textValue(const QString& t, int size, const CodePage& page, bool& lost)
    {
        // At least two characters are asked for, so that a lone quote is not taken for both ends.
        if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') {
            QString inner;
            const QString quoted = t.mid(1, t.size() - 2);
            for (qsizetype i = 0; i < quoted.size(); ++i) {
                inner += quoted[i];
                // Skips the second quote of a pair: a ""b"" becomes a "b". A single quote inside
                // stays as it is.
                if (quoted[i] == u'"' && i + 1 < quoted.size() && quoted[i + 1] == u'"')
                    ++i;
            }
            // Cut after the quotes are gone, so they do not use up the field's size.
            return ReferenceText::held(inner, size, page, &lost);
        }
        return ReferenceText::held(t, size, page, &lost);
    }

    std::optional<qint32> integerValue(const QString& t)
    {
        qsizetype i = 0;
        bool negative = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            negative = t[i++] == u'-';
        // Refuses an empty text and a sign with no digits.
        if (i == t.size())
            return std::nullopt;
        qint64 n = 0;
        for (; i < t.size(); ++i) {
            if (t[i] < u'0' || t[i] > u'9')
                return std::nullopt;
            n = n * 10 + (t[i].unicode() - u'0');
            // Checked at every digit, which keeps n far from overflowing 64 bits. 2147483648
            // itself must pass, because it is valid with a minus; the check after the loop refuses
            // it as a positive number.
            if (n > 2147483648LL)
                return std::nullopt;
        }
        n = negative ? -n : n;
        if (n < -2147483648LL || n > 2147483647LL)
            return std::nullopt;
        return static_cast<qint32>(n);
    }

    // "yyyy-mm-dd hh:nn:ss" and its shorter forms, part by part with a 1-based position.
    std::optional<DateTime> dateTimeValue(const QString& t)
    {
        struct Part
        {
            int width, low, high;
            const char16_t* separators;
        };
        // Each part lists the characters that may follow it. The empty list of the seconds means
        // that a fraction such as ".789" makes the whole text unreadable.
        static const Part parts[6] = {
            { 4, 1900, 3999, u"/-" },
            { 2, 1, 12, u"/-" },
            { 2, 1, 31, u" " },
            { 2, 0, 23, u":-" },
            { 2, 0, 59, u":-" },
            { 2, 0, 59, u"" },
        };
        const qsizetype length = t.size();
        const auto at = [&](qsizetype i) { return t[i - 1]; };
        int values[6] = { 0, 0, 0, 0, 0, 0 };
        qsizetype i = 1;
        for (int p = 0; p < 6; ++p) {
            // From the day on, a part is read only if at least two characters remain. "2012-05-19"
            // has 10 characters and stands at position 12 after the day, so the loop ends and the
            // time stays 00:00:00.
            if (p >= 2 && !(i < length))
                break;
            int value = 0;
            // The bound also covers texts that end within the year or the month: nothing more is
            // read, and the lower limits of 1900 and 1 then refuse the value.
            for (int k = 0; k < parts[p].width && i <= length; ++k, ++i) {
                if (at(i) < u'0' || at(i) > u'9')
                    return std::nullopt;
                value = value * 10 + (at(i).unicode() - u'0');
            }
            if (i < length && !QStringView(parts[p].separators).contains(at(i)))
                return std::nullopt;
            if (value < parts[p].low || value > parts[p].high)
                return std::nullopt;
            values[p] = value;
            ++i;
        }
        // The ranges above let 30 February through, and a text that stops after the month leaves
        // day 0. QDate refuses both.
        const QDate date(values[0], values[1], values[2]);
        if (!date.isValid())
            return std::nullopt;
        return DateTime::fromDateAndTime(date, QTime(values[3], values[4], values[5]));
    }

    // The first `bytes` bytes of UTF-8 text, not cutting a character.
    QByteArray keptText(const QByteArray& utf8, qsizetype bytes)
    {
        if (utf8.size() <= bytes)
            return utf8;
        qsizetype kept = bytes;
        // Steps back while the first byte to be dropped continues a character. If a two-byte
        // letter starts at byte 2047, the cut moves from 2048 to 2047 and the letter goes as a
        // whole.
        while (kept > 0 && (static_cast<unsigned char>(utf8[kept]) & 0xC0) == 0x80)
            --kept;
        return utf8.left(kept);
    }

} // namespace

Result read(const QString& path,
    const CodePage& codePage,
    const RegionalSettings& regional,
    const MessageTexts& messages)
{
    Result result;
    const QFileInfo info(path);
    if (!info.exists())
        return result;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = info.isDir() ? QStringLiteral("Is a directory") : file.errorString();
        throw CsvError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason), 0, path);
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw CsvError(QStringLiteral("Can't read CSV file %1").arg(path), 0, path);

    // A first line of at least four bytes that begins with the byte-order mark: UTF-8.
    const std::vector<Line> raw = linesOf(bytes);
    // The length includes the mark, so a mark followed at once by a line break does not count as
    // UTF-8, and its three bytes go through the code page.
    const bool utf8
        = !raw.empty() && raw.front().bytes.size() >= 4 && bytes.startsWith("\xEF\xBB\xBF");
    if (utf8)
        bytes.remove(0, 3);
    // Split again now that the mark is gone. It holds no quote or line break, so the line numbers
    // do not change.
    const std::vector<Line> lines = linesOf(bytes);
    // A line's text in UTF-8: the file's own bytes when it is UTF-8.
    const auto utf8Of
        = [&](const QByteArray& line) { return utf8 ? line : codePage.decode(line).toUtf8(); };

    std::vector<Column> columns = programColumns();
    const QByteArray header = lines.empty() ? QByteArray() : utf8Of(lines.front().bytes);
    // The zero leaves the header's number of cells unchecked; only its length is limited.
    checkLine(header, 0, 1, path);
    readHeader(QString::fromUtf8(header), columns, path);

    // Every line is read before any record goes into the log: a line that does not read wins
    // over a record the rules refuse.
    struct Row
    {
        QStringList cells;
        int line;
    };
    std::vector<Row> rows;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        // Skipped lines still count in the numbers of those behind them. A line of blanks alone is
        // not empty and does become a row.
        if (lines[l].bytes.isEmpty())
            continue;
        const QByteArray text = utf8Of(lines[l].bytes);
        // The limits apply to the whole line, before the cut to 2048 bytes.
        checkLine(text, separatorsOf(text), lines[l].number, path);
        rows.push_back({ cellsOf(keptText(text, kRecordTextBytes)), lines[l].number });
    }

    WorkingTable table(&codePage);
    table.setRegionalSettings(&regional);
    LoadingRules rules(messages);
    // Must come before the first append, so that the rules see every record.
    table.setEvents(&rules);
    for (const Row& row : rows) {
        table.append();
        int lost = 0;
        for (const Column& column : columns) {
            // value() gives an empty string beyond the row's end, so short rows need no check.
            const QString cell = trimmedOfBlanks(row.cells.value(column.cell));
            // An integer or a date that does not read leaves this default, the same as an empty
            // cell, and raises no error here. An empty text cell becomes an empty text instead.
            FieldValue value;
            if (column.kind == Kind::Text) {
                bool lostHere = false;
                value = textValue(cell, column.size, codePage, lostHere);
                // Counts values, not characters: a cell with three lost characters adds one.
                lost += lostHere ? 1 : 0;
            } else if (cell.isEmpty()) {
                value = FieldValue();
            } else if (column.kind == Kind::Integer) {
                if (const auto n = integerValue(cell))
                    value = *n;
            } else if (const auto d = dateTimeValue(cell)) {
                // The log's date field holds the day alone.
                value = column.field == Field::Date ? d->dateOnly() : *d;
            }
            // Fields are set in the program's order, whatever the order in the header.
            table.setValue(column.field, value);
        }
        if (!table.post()) {
            const QString why = rules.refusal().isEmpty()
                ? QStringLiteral("The record could not be taken into the log")
                : rules.refusal();
            throw AppError(why, path, row.line);
        }
        // Must stand before the addition below, since a total of zero is what marks the first row
        // with a loss.
        if (lost > 0 && result.valuesWithLostCharacters == 0)
            result.firstLostLine = row.line;
        result.valuesWithLostCharacters += lost;
    }
    result.records = table.takeRecords();
    return result;
}

} // namespace ReferenceLogReader
