/*
 * Turns a mapping template into columns and contest rules, and turns one column and one QSO record
 * into padded text. A file is decoded and split into lines; fromLines then reads the fields,
 * settles which words take the rest, reads the rules with those columns as input, and copies the
 * empty texts back into the columns, so its steps must keep that order. Lines that do not read
 * raise no error there: the error is stored and thrown by columns() or rules() when they are
 * called. For output, appendCabrilloField picks the value by source, cuts a word from it and pads
 * it.
 */
#include "CabrilloTemplate.h"

#include "BandTable.h"
#include "CodePage.h"
#include "Conversions.h"
#include "DateDigits.h"
#include "QsoRecord.h"
#include "StationData.h"
#include "Utf8Text.h"

#include <QFile>
#include <QFileInfo>
#include <QLatin1StringView>
#include <QStringDecoder>

#include <algorithm>

namespace {

using Source = CabrilloColumn::Source;

enum class Fill { None, LeftSpaces, RightSpaces, LeftZeros };

// The value filled to the width, counted in UTF-16 units as the template's widths always were.
void appendFilled(std::string& out, std::string_view value, int width, Fill fill)
{
    // Signed on both sides, so a value longer than the width gives a negative count and not a huge
    // unsigned one. "14000" in width 6 needs one blank; in width 3 the count is -2 and the value
    // goes out whole.
    const auto missing = static_cast<std::int64_t>(width)
        - static_cast<std::int64_t>(Utf8Text::utf16Length(value));
    if (missing <= 0) {
        out += value;
        return;
    }
    const auto pad = static_cast<std::size_t>(missing);
    switch (fill) {
    case Fill::None:
        out += value;
        return;
    case Fill::LeftSpaces:
        out.append(pad, ' ');
        out += value;
        return;
    case Fill::LeftZeros:
        out.append(pad, '0');
        out += value;
        return;
    case Fill::RightSpaces:
        break;
    }
    out += value;
    out.append(pad, ' ');
}

DateTime qsoDate(const QsoRecord& record)
{
    return record.dateTime(Field::QsoDate).value_or(DateTime());
}

// The n-th blank-separated word, or it and everything after it.
std::string_view wordOf(std::string_view text, int n, bool withRest)
{
    std::size_t at = 0;
    // Words count from 1 and a run of blanks is one separator. In "599 14  A " word 2 is "14", or
    // "14  A" with the rest: inner blanks stay, trailing ones go. Too few words give an empty
    // view. The result points into text, which must outlive it.
    for (int i = 1;; ++i) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size())
            return {};
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        if (i == n) {
            if (!withRest)
                return text.substr(at, end - at);
            std::string_view rest = text.substr(at);
            while (!rest.empty() && rest.back() == ' ')
                rest.remove_suffix(1);
            return rest;
        }
        at = end;
    }
}

// The grid square of a locator: its first four characters, letters in capitals.
std::string gridOf(std::string_view locator)
{
    std::string grid;
    std::size_t i = 0;
    // Counts characters while copying whole UTF-8 sequences, so none is split. Only ASCII letters
    // change: "jo62qm" gives "JO62", and a shorter locator comes back whole.
    for (int chars = 0; chars < 4 && i < locator.size(); ++chars) {
        const std::size_t n = Utf8Text::sequenceLength(locator, i);
        for (std::size_t k = 0; k < n; ++k) {
            const char c = locator[i + k];
            grid += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        i += n;
    }
    return grid;
}

// Being noreturn lets readCabrilloColumn use the colon and the width after its checks without
// further branches.
[[noreturn]] void mappingError(QStringView line)
{
    throw AppError(QStringLiteral("Error Cabrillo format mapping - ") + line.toString());
}

} // namespace

CabrilloColumn readCabrilloColumn(QStringView line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        mappingError(line);
    const std::optional<int> width = parseStrictInt(line.mid(colon + 1));
    if (!width || *width > CabrilloColumn::kMaxWidth)
        mappingError(line);
    // A name that fromName does not know is no error here: it gives a default column, which still
    // gets the width.
    CabrilloColumn column = CabrilloColumn::fromName(line.left(colon)).value_or(CabrilloColumn());
    column.width = *width;
    return column;
}

// grid is built from the member locator, so locator must stay declared before grid in the struct.
CabrilloStation::CabrilloStation(const StationData& station)
    : call(station.call.toStdString())
    , locator(station.locator.toStdString())
    , grid(gridOf(locator))
{
}

void appendCabrilloField(std::string& out,
    const CabrilloColumn& column,
    const QsoRecord& record,
    const CabrilloStation& station)
{
    static const DateDigits date(QStringLiteral("yyyy-MM-dd"));
    static const DateDigits time(QStringLiteral("HHmm"));
    std::string_view value;
    Fill fill = Fill::RightSpaces;
    // Declared outside the switch because value may be a view of it until the padding at the end.
    std::string grid;
    switch (column.source) {
    case Source::Freq: {
        const BandInfo* band = bandOfLabel(record.textUtf8(Field::Band));
        // A band without a table entry counts as an empty value, so the column still gets its
        // blanks or its empty text.
        value = band ? band->cabrilloFrequency : "";
        fill = Fill::LeftSpaces;
        break;
    }
    case Source::Mode:
        value = cabrilloModeOf(record.textUtf8(Field::Mode));
        fill = Fill::None;
        break;
    // Date and time go straight to the line and return, so width, word and empty text have no
    // effect on them.
    case Source::Date:
        date.append(out, qsoDate(record).date());
        return;
    case Source::Time:
        time.append(out, QDate(), qsoDate(record).time());
        return;
    case Source::MyCall: {
        // Only SWL mode fills the record's own call; a line without the sent call is refused
        // by every robot, so the station's call stands in for an empty one.
        const std::string_view own = record.textUtf8(Field::MyCall);
        value = own.empty() ? std::string_view(station.call) : own;
        break;
    }
    case Source::MyRst:
        value = record.textUtf8(Field::RstSent);
        break;
    case Source::MyNumber:
        value = record.textUtf8(Field::NumberSent);
        // Serial "7" in width 3 becomes "007".
        fill = Fill::LeftZeros;
        break;
    case Source::MyNumberAdd:
        value = record.textUtf8(Field::NumberAddSent);
        break;
    case Source::MyLocator:
        value = station.locator;
        break;
    case Source::MyGrid:
        value = station.grid;
        break;
    case Source::Call:
        value = record.textUtf8(Field::Call);
        break;
    case Source::Rst:
        value = record.textUtf8(Field::RstRcvd);
        break;
    case Source::Number:
        value = record.textUtf8(Field::NumberRcvd);
        fill = Fill::LeftZeros;
        break;
    case Source::NumberAdd:
        value = record.textUtf8(Field::NumberAddRcvd);
        break;
    case Source::Locator:
        value = record.textUtf8(Field::GridSquare);
        break;
    case Source::Grid:
        grid = gridOf(record.textUtf8(Field::GridSquare));
        value = grid;
        break;
    case Source::Unknown:
        return;
    }
    // Cut before the test for empty, so a word the text does not have gets the empty text as well.
    if (column.word > 0)
        value = wordOf(value, column.word, column.takesRest);
    if (value.empty() && !column.emptyText.empty()) {
        // A placeholder stands for the value: a serial's zeros would make it another one.
        appendFilled(out, column.emptyText, column.width, Fill::RightSpaces);
        return;
    }
    // With no empty text, an empty value still fills its column: width 3 gives three blanks, or
    // "000" for a serial. Mode alone adds nothing.
    appendFilled(out, value, column.width, fill);
}

QString cabrilloFieldText(
    const CabrilloColumn& column, const QsoRecord& record, const StationData& station)
{
    std::string out;
    appendCabrilloField(out, column, record, CabrilloStation(station));
    return Utf8Text::toQString(out);
}

QString CabrilloField(QStringView line, const QsoRecord& record, const StationData& station)
{
    // The line is read by itself, so what fromLines works out from the whole template, the rest of
    // a text and the rules' empty texts, is not applied here.
    return cabrilloFieldText(readCabrilloColumn(line), record, station);
}

QStringList CabrilloTemplate::splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines << text.mid(start, i - start).toString();
        // CR LF is one break, while two breaks in a row give an empty line. Those must be kept,
        // since each line is a field and error line numbers count them.
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size())
        lines << text.mid(start).toString();
    return lines;
}

CabrilloTemplate CabrilloTemplate::load(const QString& path, const CodePage& codePage)
{
    if (QFileInfo(path).isDir())
        throw AppError(QStringLiteral("This is a folder, not a template file"), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(file.errorString(), path);
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got, so only this check keeps a partly read file from passing as
    // a whole template.
    if (file.error() != QFileDevice::NoError)
        throw AppError(file.errorString(), path);

    QString text;
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        text = decoder.decode(bytes);
        // A mark left in the text would become part of the first column's name.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = codePage.decode(bytes);
    }
    return fromLines(splitLines(text), path);
}

CabrilloTemplate CabrilloTemplate::fromLines(const QStringList& lines, const QString& fileName)
{
    CabrilloTemplate t;
    t.m_lines = lines;
    t.m_fileName = fileName;
    // A template of the fields alone has no "[Contest]" line: such a line never read as a field.
    qsizetype rulesAt = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().compare(u"[Contest]", Qt::CaseInsensitive) == 0) {
            rulesAt = i;
            break;
        }
    }
    qsizetype fieldsEnd = rulesAt;
    if (rulesAt < lines.size()) {
        // A blank line among the fields has no colon and would be stored as an error, so those
        // just before the marker are dropped.
        while (fieldsEnd > 0 && lines[fieldsEnd - 1].trimmed().isEmpty())
            --fieldsEnd;
    }
    for (qsizetype i = 0; i < fieldsEnd; ++i) {
        try {
            t.m_columns.push_back(readCabrilloColumn(lines[i]));
        } catch (const AppError& e) {
            // Reading stops at the first bad line, stored with its number counted from 1. The
            // columns before it stay and still go to the rules below.
            t.m_error = AppError(e.reason(), fileName, static_cast<int>(i + 1));
            break;
        }
    }
    // The last word a line takes from a text takes the rest of it too.
    for (CabrilloColumn& c : t.m_columns) {
        if (c.word == 0)
            continue;
        // With words 1 and 2 of one source, "AB 12 X" gives "AB" and "12 X". Columns that share
        // the highest word both take the rest.
        c.takesRest = std::none_of(
            t.m_columns.begin(), t.m_columns.end(), [&c](const CabrilloColumn& other) {
                return other.source == c.source && other.word > c.word;
            });
    }
    if (rulesAt < lines.size()) {
        try {
            t.m_rules = CabrilloRules::read(
                lines.mid(rulesAt + 1), t.m_columns, fileName, static_cast<int>(rulesAt + 2));
        } catch (const AppError& e) {
            // The assignment did not happen, so m_rules still holds the defaults, and the loop
            // below takes its empty texts from them.
            t.m_rulesError = e;
        }
        for (CabrilloColumn& c : t.m_columns)
            c.emptyText = t.m_rules.emptyText(c).toStdString();
    }
    return t;
}

const std::vector<CabrilloColumn>& CabrilloTemplate::columns() const
{
    // The stored error stays, so every later call throws it again.
    if (m_error)
        throw *m_error;
    return m_columns;
}

const CabrilloRules& CabrilloTemplate::rules() const
{
    if (m_rulesError)
        throw *m_rulesError;
    return m_rules;
}
