/*
 * Builds the fields of a Cabrillo QSO line from a mapping template. load decodes the file and
 * splits it, fromLines turns each line into a CabrilloColumn, and appendCabrilloField writes one
 * column of one record as UTF-8. A template line that does not parse does not fail at loading: its
 * error is kept in the template and thrown by columns(). The QString functions are wrappers around
 * the same path, so the text is the same either way.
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

#include <array>
#include <utility>

namespace {

using Source = CabrilloColumn::Source;

// Searched in order and compared exactly, so "call" does not match "CALL". Source::Unknown has no
// row, since it is what a column keeps when no row matches.
const std::array<std::pair<const char*, Source>, 14>& names()
{
    static constexpr std::array<std::pair<const char*, Source>, 14> table { {
        { "FREQ", Source::Freq },
        { "MODE", Source::Mode },
        { "DATE", Source::Date },
        { "TIME", Source::Time },
        { "MYCALL", Source::MyCall },
        { "MYRST", Source::MyRst },
        { "MYNUMBER", Source::MyNumber },
        { "MYNUMBERADD", Source::MyNumberAdd },
        { "MYLOCATOR", Source::MyLocator },
        { "CALL", Source::Call },
        { "RST", Source::Rst },
        { "NUMBER", Source::Number },
        { "NUMBERADD", Source::NumberAdd },
        { "LOCATOR", Source::Locator },
    } };
    return table;
}

// The side the padding goes on, and its character. None of the three ever shortens a value.
enum class Fill { LeftSpaces, RightSpaces, LeftZeros };

// The value filled to the width, counted in UTF-16 units as the template's widths always were.
void appendFilled(std::string& out, std::string_view value, int width, Fill fill)
{
    // Signed on purpose: five units in a width of 3 give -2, where an unsigned difference would
    // wrap to a huge padding length.
    const auto missing = static_cast<std::int64_t>(width)
        - static_cast<std::int64_t>(Utf8Text::utf16Length(value));
    if (missing <= 0) {
        out += value;
        return;
    }
    const auto pad = static_cast<std::size_t>(missing);
    switch (fill) {
    case Fill::LeftSpaces:
        out.append(pad, ' ');
        out += value;
        return;
    // With a width of 3, "7" becomes "007", and an empty value becomes "000".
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

// Does not return, so readCabrilloColumn can use the colon position and the width right after its
// checks.
[[noreturn]] void mappingError(QStringView line)
{
    throw AppError(QStringLiteral("Error Cabrillo format mapping - ") + line.toString());
}

} // namespace

CabrilloColumn readCabrilloColumn(QStringView line)
{
    // Only the first colon separates: "CALL:1:3" leaves "1:3" as the width, which is refused. A
    // blank line has no colon, so it is an error as well.
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        mappingError(line);
    // Spaces are not skipped, so "CALL: 13" is refused. A sign is accepted; a negative width
    // simply means no padding.
    const std::optional<int> width = parseStrictInt(line.mid(colon + 1));
    if (!width)
        mappingError(line);
    // Starts as Source::Unknown, so a misspelled name with a good width raises no error and gives
    // an empty field.
    CabrilloColumn column;
    column.width = *width;
    const QStringView name = line.left(colon);
    for (const auto& [text, source] : names()) {
        if (name == QLatin1StringView(text)) {
            column.source = source;
            break;
        }
    }
    return column;
}

CabrilloStation::CabrilloStation(const StationData& station)
    : call(station.call.toStdString())
    , locator(station.locator.toStdString())
{
}

void appendCabrilloField(std::string& out,
    const CabrilloColumn& column,
    const QsoRecord& record,
    const CabrilloStation& station)
{
    // Static, so each pattern is examined once and not again for every record.
    static const DateDigits date(QStringLiteral("yyyy-MM-dd"));
    static const DateDigits time(QStringLiteral("HHmm"));
    const int w = column.width;
    switch (column.source) {
    case Source::Freq: {
        // A label without a band gives an empty value, which is still filled to the width, so the
        // columns after it keep their positions.
        const BandInfo* band = bandOfLabel(record.textUtf8(Field::Band));
        appendFilled(out, band ? band->cabrilloFrequency : "", w, Fill::LeftSpaces);
        return;
    }
    // The width is not used for mode, date and time; a mode without a Cabrillo name adds nothing
    // at all.
    case Source::Mode:
        out += cabrilloModeOf(record.textUtf8(Field::Mode));
        return;
    case Source::Date:
        date.append(out, qsoDate(record).date());
        return;
    case Source::Time:
        // The pattern has no date letters, so append never looks at the invalid QDate passed here.
        time.append(out, QDate(), qsoDate(record).time());
        return;
    case Source::MyCall: {
        // Only SWL mode fills the record's own call; a line without the sent call is refused
        // by every robot, so the station's call stands in for an empty one.
        const std::string_view own = record.textUtf8(Field::MyCall);
        appendFilled(out, own.empty() ? station.call : own, w, Fill::RightSpaces);
        return;
    }
    case Source::MyRst:
        appendFilled(out, record.textUtf8(Field::RstSent), w, Fill::RightSpaces);
        return;
    case Source::MyNumber:
        appendFilled(out, record.textUtf8(Field::NumberSent), w, Fill::LeftZeros);
        return;
    case Source::MyNumberAdd:
        appendFilled(out, record.textUtf8(Field::NumberAddSent), w, Fill::RightSpaces);
        return;
    case Source::MyLocator:
        appendFilled(out, station.locator, w, Fill::RightSpaces);
        return;
    case Source::Call:
        appendFilled(out, record.textUtf8(Field::Call), w, Fill::RightSpaces);
        return;
    case Source::Rst:
        appendFilled(out, record.textUtf8(Field::RstRcvd), w, Fill::RightSpaces);
        return;
    case Source::Number:
        appendFilled(out, record.textUtf8(Field::NumberRcvd), w, Fill::LeftZeros);
        return;
    case Source::NumberAdd:
        appendFilled(out, record.textUtf8(Field::NumberAddRcvd), w, Fill::RightSpaces);
        return;
    case Source::Locator:
        appendFilled(out, record.textUtf8(Field::GridSquare), w, Fill::RightSpaces);
        return;
    // Adds neither text nor padding. The writer still puts its separating space around the column.
    case Source::Unknown:
        break;
    }
}

// Converts the station's texts on every call; a loop over many records should build one
// CabrilloStation and use appendCabrilloField.
QString cabrilloFieldText(
    const CabrilloColumn& column, const QsoRecord& record, const StationData& station)
{
    std::string out;
    appendCabrilloField(out, column, record, CabrilloStation(station));
    return Utf8Text::toQString(out);
}

QString CabrilloField(QStringView line, const QsoRecord& record, const StationData& station)
{
    return cabrilloFieldText(readCabrilloColumn(line), record, station);
}

// Each break closes the line before it, so "a", CR LF, CR LF, "b" gives "a", an empty line and
// "b". An empty text gives no lines.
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
        // CR LF is stepped over as one break. Taken as two, it would add an empty line after each
        // real one, and fromLines would reject the first of those.
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    // Keeps a last line that has no break after it; after a final break start equals the size and
    // nothing is added.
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
    // readAll has no way to report a failure in its result, so a partly read file shows only in
    // the error state.
    if (file.error() != QFileDevice::NoError)
        throw AppError(file.errorString(), path);

    QString text;
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        text = decoder.decode(bytes);
        // A mark left in the text would become part of the first name, which would then match
        // nothing and turn silently into an empty field.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = codePage.decode(bytes);
    }
    return fromLines(splitLines(text), path);
}

// Stops at the first bad line: m_lines still holds the whole template, but m_columns only the
// columns before that line. Storing the error instead of throwing lets the template be loaded and
// its lines shown.
CabrilloTemplate CabrilloTemplate::fromLines(const QStringList& lines, const QString& fileName)
{
    CabrilloTemplate t;
    t.m_lines = lines;
    t.m_fileName = fileName;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        try {
            t.m_columns.push_back(readCabrilloColumn(lines[i]));
        } catch (const AppError& e) {
            // Wraps the reason again with the file name and a line number counted from 1.
            t.m_error = AppError(e.reason(), fileName, static_cast<int>(i + 1));
            break;
        }
    }
    return t;
}

// Throws on every call while an error is stored, so the incomplete column list never gets out. The
// reference is valid as long as the template lives.
const std::vector<CabrilloColumn>& CabrilloTemplate::columns() const
{
    if (m_error)
        throw *m_error;
    return m_columns;
}
