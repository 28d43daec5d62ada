/*
 * Turns QSO records into ADIF text, which collects in one string and goes to the ByteSink in large
 * pieces. start() puts the header into that string, writeRecord() adds one line per QSO and
 * finish() sends what is left; the caller has to keep this order, as no method checks it. Values
 * pass through appendField, which drops empty ones and works out the length, except the date and
 * time, whose fixed widths are written directly. The contest and station fields are the same for a
 * whole log, so they are built once and added to each record.
 */
#include "Adif3Writer.h"

#include "AdifBands.h"
#include "AdifModes.h"
#include "ByteSink.h"
#include "CabrilloLogFacts.h"
#include "CabrilloRules.h"
#include "DateDigits.h"
#include "QsoSource.h"
#include "StationData.h"
#include "Transliteration.h"
#include "Utf8Text.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Bytes collected before they go to the sink.
constexpr std::size_t kFlushBytes = std::size_t(1) << 19;

void appendNumber(std::string& out, std::size_t n) { out += std::to_string(n); }

// "<NAME:n>value" for a value that is not empty; ASCII as it stands, anything else in Latin
// letters. Blanks around a value are not part of it.
void appendField(std::string& out, std::string_view name, QStringView value)
{
    const QStringView trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return;
    // The length is taken from the converted bytes and not from the QString, so it stays right
    // even if the conversion changes the number of characters.
    const QByteArray bytes = Transliteration::isAscii(trimmed)
        ? trimmed.toLatin1()
        : Transliteration::toAscii(trimmed).toLatin1();
    out += '<';
    out += name;
    out += ':';
    appendNumber(out, static_cast<std::size_t>(bytes.size()));
    out += '>';
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void appendField(std::string& out, std::string_view name, std::string_view utf8)
{
    if (Utf8Text::isAscii(utf8)) {
        // The usual value: no QString in between.
        std::size_t begin = 0;
        // For " 599 " begin stops at 1 and end at 4, which gives a length of 3 and the value
        // "599". A value of blanks alone meets in the middle and writes nothing.
        std::size_t end = utf8.size();
        while (begin < end && (utf8[begin] == ' ' || utf8[begin] == '\t'))
            ++begin;
        while (end > begin && (utf8[end - 1] == ' ' || utf8[end - 1] == '\t'))
            --end;
        if (begin == end)
            return;
        out += '<';
        out += name;
        out += ':';
        appendNumber(out, end - begin);
        out += '>';
        out.append(utf8.substr(begin, end - begin));
        return;
    }
    // The temporary QString lives until this call returns, so the view into it stays valid.
    appendField(out, name, QStringView(Utf8Text::toQString(utf8)));
}

// Writes the last two digits of a value, with a leading zero: 9 gives "09". The value must not be
// negative, or the characters would fall outside the digits.
void putTwo(std::string& out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// Serial number and exchange of one side: STX/STX_STRING or SRX/SRX_STRING.
void appendExchange(std::string& out,
    const char* number,
    const char* string,
    const char* ownNumber,
    const QString& serial,
    const QString& exchange)
{
    const QString s = serial.trimmed();
    const QString e = exchange.trimmed();
    // Serial "001" with exchange "ABC" gives STX 001 and STX_STRING ABC. Serial "12A" with "KW"
    // gives STX_STRING "12A KW" and 12A in the program's own field. An empty serial takes this
    // branch too, where appendField leaves its field out.
    if (s.isEmpty() || Adif3Writer::isWholeNumber(s)) {
        appendField(out, number, QStringView(s));
        appendField(out, string, QStringView(e));
        return;
    }
    // A serial that is no number is the exchange's text for other programs, and the program's
    // own field keeps where the serial ends.
    appendField(out, string, QStringView(e.isEmpty() ? s : s + u' ' + e));
    appendField(out, ownNumber, QStringView(s));
}

} // namespace

// The sink is kept by reference and must outlive the writer. Nothing reaches the buffer until
// start().
Adif3Writer::Adif3Writer(ByteSink& sink, const Adif3Options& options)
    : m_sink(sink)
    , m_options(options)
    , m_station(stationFields(options))
{
}

std::string Adif3Writer::stationFields(const Adif3Options& options)
{
    std::string out;
    appendField(out, "STATION_CALLSIGN", QStringView(options.stationCall));
    appendField(out, "MY_GRIDSQUARE", QStringView(options.stationLocator));
    appendField(out, "CONTEST_ID", QStringView(options.contestId));
    return out;
}

Adif3Options Adif3Writer::optionsFor(
    const StationData& station, const QString& contestId, const QString& programVersion)
{
    Adif3Options options;
    options.contestId = contestId.trimmed();
    options.stationCall = station.call;
    options.stationLocator = station.locator;
    options.programVersion = programVersion;
    options.created = creationTime();
    return options;
}

QString Adif3Writer::contestIdOf(
    const CabrilloRules& rules, const QsoSource& records, const StationData& station)
{
    return rules.adifContestId(CabrilloLogFacts::of(records, rules, station).mode);
}

QDateTime Adif3Writer::creationTime()
{
    // An unset or unreadable variable leaves ok false, and a negative number is refused as well;
    // both fall back to the clock.
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (ok && epoch >= 0)
        return QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC);
    return QDateTime::currentDateTimeUtc();
}

bool Adif3Writer::isWholeNumber(QStringView serial)
{
    // Nine digits at most, so that an accepted serial fits a 32-bit integer. Signs, points and
    // inner blanks fail, leading zeros pass, and a longer run of digits is treated as text by
    // appendExchange.
    return !serial.isEmpty() && serial.size() <= 9
        && std::all_of(
            serial.begin(), serial.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool Adif3Writer::isCountyCode(QStringView county)
{
    static constexpr std::array<const char*, 51> states = { "AK", "AL", "AR", "AZ", "CA", "CO",
        "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD",
        "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH",
        "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY" };
    const QStringView c = county.trimmed();
    // At least four characters means that c[2] exists and that the name after the comma is not
    // empty, which front() below relies on.
    if (c.size() < 4 || c[2] != u',')
        return false;
    const QStringView state = c.first(2);
    if (std::none_of(states.begin(), states.end(), [state](const char* s) {
            return state.compare(QLatin1StringView(s), Qt::CaseInsensitive) == 0;
        }))
        return false;
    const QStringView name = c.sliced(3);
    // The name has to start with a letter, so "MA, Middlesex" with a blank after the comma fails.
    // Digits fail anywhere in it.
    return name.front().isLetter() && std::all_of(name.begin(), name.end(), [](QChar ch) {
        return ch.unicode() < 0x80
            && (ch.isLetter() || ch == u' ' || ch == u'.' || ch == u'\'' || ch == u'-');
    });
}

void Adif3Writer::start()
{
    // An ADI file that starts with '<' is read as having no header, so plain text has to come
    // first.
    m_buffer += "Scriblog log in ADIF 3.1.4\r\n";
    appendField(m_buffer, "ADIF_VER", std::string_view("3.1.4"));
    m_buffer += "\r\n";
    appendField(m_buffer, "PROGRAMID", std::string_view("Scriblog"));
    m_buffer += "\r\n";
    appendField(m_buffer, "PROGRAMVERSION", QStringView(m_options.programVersion));
    // appendField writes nothing for a blank version; the same test here keeps an empty line out
    // of the header.
    if (!m_options.programVersion.trimmed().isEmpty())
        m_buffer += "\r\n";
    const QDateTime created = m_options.created.toUTC();
    appendField(m_buffer, "CREATED_TIMESTAMP",
        QStringView(created.toString(QStringLiteral("yyyyMMdd HHmmss"))));
    m_buffer += "\r\n<EOH>\r\n";
}

// Shared by writeRecord() and recordTags(), so both give the same fields in the same order. The
// end-of-record tag is left to the caller.
void Adif3Writer::appendRecord(std::string& out, const QsoRecord& r, const std::string& station)
{
    appendField(out, "CALL", r.textUtf8(Field::Call));
    if (const std::optional<DateTime> when = r.dateTime(Field::QsoDate)) {
        // A QSO typed before a date was required holds day 0: it has no date to write.
        if (r.hasValue(Field::Date)) {
            int year = 0;
            int month = 0;
            int day = 0;
            DateDigits::civilDate(when->date(), year, month, day);
            // The tag states a length of 8, so only a four-digit year fits. 9 March 2024 is
            // written as 20, 24, 03, 09. The time below is written even when the date is left out.
            if (year >= 1000 && year <= 9999) {
                out += "<QSO_DATE:8>";
                putTwo(out, year / 100);
                putTwo(out, year % 100);
                putTwo(out, month);
                putTwo(out, day);
            }
        }
        // Hours and minutes only, to match the fixed length of 4: 09:05:40 becomes 0905.
        const QTime time = when->time();
        out += "<TIME_ON:4>";
        putTwo(out, time.hour());
        putTwo(out, time.minute());
    }
    // A band without an ADIF name comes back empty, and the field is then left out.
    appendField(out, "BAND", QStringView(AdifBands::nameOfLabel(r.text(Field::Band))));
    const QString logMode = r.text(Field::Mode);
    if (const std::optional<AdifModes::Mode> mode = AdifModes::ofLogMode(logMode)) {
        appendField(out, "MODE", QStringView(mode->mode));
        appendField(out, "SUBMODE", QStringView(mode->submode));
    } else {
        // A mode ADIF does not know is still the QSO's mode.
        appendField(out, "MODE", QStringView(logMode));
    }
    appendField(out, "RST_SENT", r.textUtf8(Field::RstSent));
    appendExchange(out, "STX", "STX_STRING", "APP_SCRIBLOG_NUMBER_SENT", r.text(Field::NumberSent),
        r.text(Field::NumberAddSent));
    appendField(out, "RST_RCVD", r.textUtf8(Field::RstRcvd));
    appendExchange(out, "SRX", "SRX_STRING", "APP_SCRIBLOG_NUMBER_RCVD", r.text(Field::NumberRcvd),
        r.text(Field::NumberAddRcvd));
    appendField(out, "GRIDSQUARE", r.textUtf8(Field::GridSquare));
    const QString county = r.text(Field::Cnty);
    // "MA,Middlesex" goes into CNTY, while "Middlesex" alone goes into the program's own field, so
    // other programs don't take it for a county code.
    appendField(out, isCountyCode(county) ? "CNTY" : "APP_SCRIBLOG_CNTY", QStringView(county));
    appendField(out, "OPERATOR", r.textUtf8(Field::MyCall));
    out += station;
}

QByteArray Adif3Writer::recordTags(const QsoRecord& record, const Adif3Options& options)
{
    std::string out;
    appendRecord(out, record, stationFields(options));
    // Copies the bytes, since out ends with this function.
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

void Adif3Writer::writeRecord(const QsoRecord& record)
{
    appendRecord(m_buffer, record, m_station);
    m_buffer += "<EOR>\r\n";
    // Tested only after a whole record, so the buffer can pass the limit by part of a record, and
    // each piece sent ends at a record's end.
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void Adif3Writer::flush()
{
    // The sink gets a view into the buffer, which is cleared right after; it must be done with the
    // bytes when write() returns.
    m_sink.write(QByteArrayView(m_buffer.data(), static_cast<qsizetype>(m_buffer.size())));
    m_buffer.clear();
}

// Needed even for a short log: the destructor does not flush, so bytes still in the buffer would
// be lost.
void Adif3Writer::finish() { flush(); }

void Adif3Writer::write(ByteSink& sink, const QsoSource& records, const Adif3Options& options)
{
    Adif3Writer writer(sink, options);
    writeAllRecords(writer, records);
}
