/*
 * Turns the records of an ADIF file into log records in two stages. Each record's bytes are first
 * mapped to column texts, and what passes is then posted to a staging table that works with the
 * log's code page and settings and with the loading rules. Either stage can refuse the record; one
 * that passes both is looked up in the log for a repeat. The log itself is held as const and only
 * read here. The result of a read then feeds both the choice of records to add and the report, so
 * neither needs the file again.
 */
#include "AdifImport.h"

#include "AdifBands.h"
#include "AdifModes.h"
#include "AppError.h"
#include "CodePage.h"
#include "DuplicateFinder.h"
#include "LoadingRules.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"
#include "Transliteration.h"
#include "WorkingTable.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

// The text of a value: UTF-8 where the bytes are that (most programs write it, and its
// lengths count bytes), else the log's code page (an ADIF 2 file of an 8-bit logger).
QString decode(const QByteArray& bytes, const CodePage& codePage)
{
    // Plain ASCII reads the same as Latin-1 and as UTF-8, so such a value needs no decoder and no
    // fallback.
    if (CodePage::isAscii(bytes))
        return QString::fromLatin1(bytes).trimmed();
    // Stateless makes a sequence cut off at the end of the value an error; otherwise the decoder
    // would hold it back for more input and report none.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoder's result is lazy. Storing it as a QString makes the decoding happen here, before
    // hasError() is asked; with auto the check would come too early.
    QString text = utf8(bytes);
    // A lone byte 0xFC, for instance, is not valid UTF-8, so the whole value is decoded again by
    // the code page, not just the byte that failed.
    if (utf8.hasError())
        text = codePage.decode(bytes);
    return text.trimmed();
}

// Small Latin letters as capitals, as the grid takes them when they are typed.
QString capitals(QString text)
{
    // Works on its own copy. Letters outside a to z, such as ü, stay as they are.
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

// True for an empty text as well, so callers check the length along with it. Digits of other
// scripts do not pass, though QChar::isDigit() would accept them.
bool digitsOnly(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// One record mapped to the log's columns, or the reason it cannot be.
struct AdifImport::Mapped
{
    // Filled before any check, so that a refusal can still name the station.
    QString call;
    // When this is set, the columns may be only partly filled and must not be used.
    std::optional<QString> refusal;
    // Indexed by QsoFields::index(); a column without a value stays an empty text.
    std::array<QString, kFieldCount> texts;
    // Kept apart from the texts because the staging table gets it as a date value.
    QDate date;
    int transliterated = 0;
};

// Both arguments are kept as references, so the log and the texts must outlive this object.
AdifImport::AdifImport(const WorkingTable& log, const MessageTexts& texts)
    : m_log(log)
    , m_texts(texts)
{
}

// Built on the first call and shared from then on. A name used in this code but absent from the
// list would be shown as the bare name when the given texts lack it too.
const QList<std::pair<QString, QString>>& AdifImport::texts()
{
    static const QList<std::pair<QString, QString>> all {
        { QStringLiteral("lbImportNoCall"), QStringLiteral("no call") },
        { QStringLiteral("lbImportNoDate"), QStringLiteral("no date") },
        { QStringLiteral("lbImportBadDate"), QStringLiteral("date '%1' cannot be read") },
        { QStringLiteral("lbImportNoTime"), QStringLiteral("no time") },
        { QStringLiteral("lbImportBadTime"), QStringLiteral("time '%1' cannot be read") },
        { QStringLiteral("lbImportNoBand"), QStringLiteral("no band and no frequency") },
        { QStringLiteral("lbImportUnknownBand"),
            QStringLiteral("band '%1' is not one of the log's bands") },
        { QStringLiteral("lbImportUnknownFrequency"),
            QStringLiteral("frequency '%1' is in none of the log's bands") },
        { QStringLiteral("lbImportNoMode"), QStringLiteral("no mode") },
        { QStringLiteral("lbImportUnknownMode"), QStringLiteral("mode '%1' is not an ADIF mode") },
        { QStringLiteral("lbImportTooLong"),
            QStringLiteral("%1 '%2' is longer than the log's column takes (%3 bytes)") },
        { QStringLiteral("lbImportNoLength"), QStringLiteral("%1 gives no length") },
        { QStringLiteral("lbImportValueTooLong"),
            QStringLiteral("the value of %1 is longer than %2 bytes") },
        { QStringLiteral("lbImportEndInValue"),
            QStringLiteral("the file ends inside the value of %1") },
        { QStringLiteral("lbImportNoEnd"),
            QStringLiteral("the file ends before the record's <EOR>") },
        { QStringLiteral("lbImportTooManyFields"), QStringLiteral("more than %1 fields") },
        { QStringLiteral("lbImportLateHeader"),
            QStringLiteral("line %1: an <EOH> after the first record was passed over") },
        { QStringLiteral("lbImportXml"),
            QStringLiteral("This is an ADX (XML) file; Scriblog reads the ADI form of ADIF "
                           "(*.adi).") },
        { QStringLiteral("lbImportAdded"),
            QStringLiteral("%1 of the file's %2 record(s) were added to the log.") },
        { QStringLiteral("lbImportHeldBack"),
            QStringLiteral("Nothing was added: the import was to be all or nothing.") },
        { QStringLiteral("lbImportRefused"),
            QStringLiteral("%1 record(s) could not be imported:") },
        { QStringLiteral("lbImportLine"), QStringLiteral("line %1: %2") },
        { QStringLiteral("lbImportMore"), QStringLiteral("and %1 more") },
        { QStringLiteral("lbImportDuplicatesLeft"),
            QStringLiteral("%1 record(s) repeat QSOs of the log (same call and band within 5 "
                           "minutes) and were not added:") },
        { QStringLiteral("lbImportDuplicatesAdded"),
            QStringLiteral("%1 record(s) repeat QSOs of the log (same call and band within 5 "
                           "minutes) and were added all the same:") },
        { QStringLiteral("lbImportDuplicate"),
            QStringLiteral("%1 on band %2 at %3, QSO %4 of the log") },
        { QStringLiteral("lbImportTransliterated"),
            QStringLiteral("%1 value(s) held characters the log's code page lacks; they were "
                           "written in Latin letters.") },
    };
    return all;
}

// Looks in three places in turn: the texts given, the English list, and at last the name itself,
// so the answer is not empty for a name that is not empty.
QString AdifImport::text(const QString& name) const
{
    const QString given = m_texts.message(name);
    // A message that is empty or merely repeats the name counts as not given.
    if (!given.isEmpty() && given != name)
        return given;
    for (const auto& [key, english] : texts()) {
        if (key == name)
            return english;
    }
    return name;
}

// Words a reader's problem, both for a fault that spoils a record and for the notes of the report.
// There is no default case, so a compiler can warn when a new kind is left out.
QString AdifImport::faultText(const AdifProblem& p) const
{
    switch (p.kind) {
    case AdifProblem::Kind::NoLength:
        return text(QStringLiteral("lbImportNoLength")).arg(p.tag);
    case AdifProblem::Kind::ValueTooLong:
        return text(QStringLiteral("lbImportValueTooLong"))
            .arg(p.tag)
            .arg(AdifReader::kMaxValueBytes);
    case AdifProblem::Kind::EndInValue:
        return text(QStringLiteral("lbImportEndInValue")).arg(p.tag);
    case AdifProblem::Kind::NoEndOfRecord:
        return text(QStringLiteral("lbImportNoEnd"));
    case AdifProblem::Kind::TooManyFields:
        return text(QStringLiteral("lbImportTooManyFields")).arg(AdifReader::kMaxFields);
    case AdifProblem::Kind::LateHeaderEnd:
        return text(QStringLiteral("lbImportLateHeader")).arg(p.line);
    case AdifProblem::Kind::Xml:
        return text(QStringLiteral("lbImportXml"));
    }
    return {};
}

// Checks the record in a fixed order and stops at the first failure, so a record with several
// faults reports one reason. The column texts are finished only in the last loop, which brings
// them into the code page, into capitals and within the column's size.
AdifImport::Mapped AdifImport::map(const AdifRecord& record) const
{
    const CodePage& codePage = m_log.codePage();
    Mapped m;
    // A missing field and a blank one both come out as an empty text. Names must be given in
    // capitals, since the reader stores them so and the lookup is exact.
    const auto value = [&](std::string_view name) {
        const QByteArray* bytes = record.value(name);
        return bytes ? decode(*bytes, codePage) : QString();
    };
    // The argument is filled in only where the text has a place for it, as QString::arg() warns
    // about a text without one.
    const auto refuse = [&](const QString& name, const QString& argument = {}) {
        QString reason = text(name);
        if (reason.contains(u"%1"))
            reason = reason.arg(argument);
        m.refusal = reason;
        return m;
    };

    // Read ahead of the fault check, so that even a damaged record can be listed by its call if
    // that field was read.
    m.call = capitals(value("CALL"));
    // A fault refuses the record even when the fields needed below are all there, because others
    // may have been lost.
    if (record.fault) {
        m.refusal = faultText(*record.fault);
        return m;
    }
    if (m.call.isEmpty())
        return refuse(QStringLiteral("lbImportNoCall"));

    const QString date = value("QSO_DATE");
    if (date.isEmpty())
        return refuse(QStringLiteral("lbImportNoDate"));
    // The form is checked before the calendar: "20240230" has eight digits but gives an invalid
    // date, and "2024-2-3" has eight characters but fails on the digits.
    m.date = date.size() == 8 && digitsOnly(date)
        ? QDate::fromString(date, QStringLiteral("yyyyMMdd"))
        : QDate();
    // A date the log file can hold, so that a save and an open give it back.
    if (!m.date.isValid() || m.date.year() < DateTime::kFirstFileYear
        || m.date.year() > DateTime::kLastFileYear)
        return refuse(QStringLiteral("lbImportBadDate"), date);

    const QString time = value("TIME_ON");
    if (time.isEmpty())
        return refuse(QStringLiteral("lbImportNoTime"));
    // The order of the tests matters: length and digits come first, so the slices stay in range
    // and toInt() sees only digits. "2359" and "235959" pass, "2400" fails on the hour and "123"
    // on its length.
    if ((time.size() != 4 && time.size() != 6) || !digitsOnly(time) || time.first(2).toInt() > 23
        || time.sliced(2, 2).toInt() > 59 || (time.size() == 6 && time.sliced(4).toInt() > 59))
        return refuse(QStringLiteral("lbImportBadTime"), time);
    // The log keeps minutes; seconds are dropped, as they would be in typing.
    m.texts[QsoFields::index(Field::Time)]
        = time.first(2) + m_log.regionalSettings().timeSeparator + time.sliced(2, 2);

    const QString band = value("BAND");
    std::optional<QString> label;
    // BAND decides when it is given. An unknown BAND refuses the record even if FREQ would name a
    // band; FREQ is read only where BAND is empty.
    if (!band.isEmpty()) {
        label = AdifBands::labelOfName(band);
        if (!label)
            return refuse(QStringLiteral("lbImportUnknownBand"), band);
    } else {
        const QString freq = value("FREQ");
        if (freq.isEmpty())
            return refuse(QStringLiteral("lbImportNoBand"));
        label = AdifBands::labelOfFrequency(freq);
        if (!label)
            return refuse(QStringLiteral("lbImportUnknownFrequency"), freq);
    }
    // Both branches have returned if no label was found, so the label is set here.
    m.texts[QsoFields::index(Field::Band)] = *label;

    const QString mode = value("MODE");
    if (mode.isEmpty())
        return refuse(QStringLiteral("lbImportNoMode"));
    // An unknown SUBMODE does not refuse the record; the MODE alone is kept then.
    const std::optional<QString> logMode = AdifModes::logModeOf(mode, value("SUBMODE"));
    if (!logMode)
        return refuse(QStringLiteral("lbImportUnknownMode"), mode);
    m.texts[QsoFields::index(Field::Mode)] = *logMode;

    // Fills the serial and exchange columns of one direction. With the program's own field "001"
    // and the string "001 DL", the serial becomes "001" and the exchange "DL"; a string of just
    // "001" leaves the exchange empty. Without the own field, both texts are taken as they stand.
    const auto side = [&](std::string_view own, std::string_view number, std::string_view string,
                          std::string_view adif2Number, std::string_view adif2Exchange,
                          Field serialField, Field exchangeField) {
        QString serial = value(own);
        QString exchange = value(string);
        if (!serial.isEmpty()) {
            // Written so by this program: the exchange text starts with the serial.
            if (exchange == serial)
                exchange.clear();
            else if (exchange.startsWith(serial + u' '))
                exchange = exchange.sliced(serial.size() + 1);
        } else {
            // Serial and exchange fall back separately, so a record with STX and NUMBER_ADD_SENT
            // but no STX_STRING fills both columns.
            serial = value(number);
            if (serial.isEmpty())
                serial = value(adif2Number);
            if (exchange.isEmpty())
                exchange = value(adif2Exchange);
        }
        m.texts[QsoFields::index(serialField)] = serial;
        m.texts[QsoFields::index(exchangeField)] = exchange;
    };
    // The five names share one type, so two of them swapped would still compile and put values in
    // the wrong column.
    side("APP_SCRIBLOG_NUMBER_SENT", "STX", "STX_STRING", "NUMBER_SENT", "NUMBER_ADD_SENT",
        Field::NumberSent, Field::NumberAddSent);
    side("APP_SCRIBLOG_NUMBER_RCVD", "SRX", "SRX_STRING", "NUMBER_RCVD", "NUMBER_ADD_RCVD",
        Field::NumberRcvd, Field::NumberAddRcvd);

    m.texts[QsoFields::index(Field::Call)] = m.call;
    m.texts[QsoFields::index(Field::RstSent)] = value("RST_SENT");
    m.texts[QsoFields::index(Field::RstRcvd)] = value("RST_RCVD");
    m.texts[QsoFields::index(Field::GridSquare)] = value("GRIDSQUARE");
    // The program's own county field goes before CNTY when a record has both.
    QString county = value("APP_SCRIBLOG_CNTY");
    m.texts[QsoFields::index(Field::Cnty)] = county.isEmpty() ? value("CNTY") : county;
    m.texts[QsoFields::index(Field::MyCall)] = value("OPERATOR");

    // Runs after all columns are set, so that each text column meets the same limits whichever
    // field it came from.
    for (const FieldDef& def : QsoFields::all()) {
        if (def.type != FieldType::Text)
            continue;
        QString& t = m.texts[QsoFields::index(def.field)];
        // Transliteration comes before capitals and the length check, because it can change both
        // the letters and their number. m.call keeps the text as it was before this step.
        if (!codePage.canEncode(t)) {
            t = Transliteration::toAscii(t);
            ++m.transliterated;
        }
        t = capitals(t);
        // The size counts bytes in the log's code page, not characters.
        if (codePage.byteLength(t) > def.size) {
            // The first four characters of the column's name are left out. All three values go in
            // with one arg() call, so a "%1" inside the value is not filled in by mistake.
            m.refusal
                = text(QStringLiteral("lbImportTooLong"))
                      .arg(QString::fromLatin1(def.name).sliced(4), t, QString::number(def.size));
            return m;
        }
    }
    return m;
}

AdifImport::Result AdifImport::read(const QString& path) const
{
    QFile file(path);
    // Opened without the Text flag: that could turn CR LF into LF, and the lengths in the tags
    // would no longer fit the bytes.
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(file.errorString(), path);
    return read(file);
}

// Collects everything in the result and leaves the log as it is. A bad record is noted and the
// loop goes on; an error of the device ends the read with the reader's AppError.
AdifImport::Result AdifImport::read(QIODevice& device) const
{
    AdifReader reader(device);
    WorkingTable staging(&m_log.codePage());
    staging.setRegionalSettings(&m_log.regionalSettings());
    LoadingRules rules(m_texts);
    staging.setEvents(&rules);
    // Knows the log alone, so two like records within the file do not mark each other.
    const DuplicateFinder finder(m_log);

    Result result;
    // These two lists run parallel to the staged records: one entry each for every posted record,
    // none for a refused one.
    std::vector<int> lines;
    std::vector<std::optional<int>> repeats;
    // Counts each refusal but lists only the first kListed: with a limit of 5, the sixth raises
    // the count to 6 and adds no entry.
    const auto refuse = [&](int line, const QString& call, const QString& reason) {
        if (result.refused++ < kListed)
            result.refusals.push_back({ line, call, reason });
    };
    {
        while (const std::optional<AdifRecord> record = reader.next()) {
            ++result.fileRecords;
            const Mapped m = map(*record);
            if (m.refusal) {
                refuse(record->line, m.call, *m.refusal);
                continue;
            }
            staging.append();
            for (const FieldDef& def : QsoFields::all()) {
                if (def.type == FieldType::Text)
                    staging.setValue(def.field, m.texts[QsoFields::index(def.field)]);
            }
            staging.setValue(Field::Date, DateTime::fromDate(m.date));
            // A record that cannot be posted is cancelled and skips the entries below, so that the
            // lists keep matching the staged records.
            if (!staging.post()) {
                refuse(record->line, m.call, rules.refusal());
                staging.cancel();
                continue;
            }
            // Added only after the post, so values of refused records are not counted.
            result.transliterated += m.transliterated;
            lines.push_back(record->line);
            // The posted record is looked up, not the mapped texts, because the comparison needs
            // the QSO time the rules have worked out.
            repeats.push_back(finder.find(staging.record(staging.recordCount() - 1)));
        }
    }
    // Read after the loop, since the reader goes on adding problems until it has reached the end.
    for (const AdifProblem& problem : reader.problems())
        result.notes << faultText(problem);

    // The three lists are joined by index, which relies on takeRecords() giving the records in the
    // order they were posted.
    std::vector<QsoRecord> taken = staging.takeRecords();
    result.records.reserve(taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i)
        result.records.push_back({ std::move(taken[i]), lines[i], repeats[i] });
    return result;
}

int AdifImport::Result::duplicates() const
{
    return static_cast<int>(std::count_if(
        records.begin(), records.end(), [](const Imported& r) { return r.repeats.has_value(); }));
}

// Records of equal time count as in order, and so do no records or a single one.
bool AdifImport::Result::inTimeOrder() const
{
    return std::is_sorted(records.begin(), records.end(), [](const Imported& a, const Imported& b) {
        return a.qso.dateTime(Field::QsoDate) < b.qso.dateTime(Field::QsoDate);
    });
}

// Sorts pointers, so the records are not moved about, and copies the chosen ones at the end. The
// result stays unchanged and can still be reported on.
std::vector<QsoRecord> AdifImport::chosen(const Result& result, Order order, bool withDuplicates)
{
    std::vector<const Imported*> picked;
    for (const Imported& r : result.records) {
        if (withDuplicates || !r.repeats)
            picked.push_back(&r);
    }
    if (order == Order::Time) {
        // Compares as inTimeOrder() does; keep the two alike, or a file called sorted could still
        // be rearranged here.
        std::stable_sort(picked.begin(), picked.end(), [](const Imported* a, const Imported* b) {
            return a->qso.dateTime(Field::QsoDate) < b->qso.dateTime(Field::QsoDate);
        });
    }
    std::vector<QsoRecord> out;
    out.reserve(picked.size());
    for (const Imported* r : picked)
        out.push_back(r->qso);
    return out;
}

// Builds the text block by block, with an empty line before each block after the opening and none
// for a block with nothing to say. How many were added comes from the caller, as the result does
// not know what was chosen.
QString AdifImport::report(
    const Result& result, int added, bool duplicatesAdded, bool heldBack) const
{
    QStringList lines;
    lines << text(QStringLiteral("lbImportAdded")).arg(added).arg(result.fileRecords);
    if (heldBack)
        lines << text(QStringLiteral("lbImportHeldBack"));
    const QString line = text(QStringLiteral("lbImportLine"));
    const QString more = text(QStringLiteral("lbImportMore"));
    if (result.refused > 0) {
        lines << QString() << text(QStringLiteral("lbImportRefused")).arg(result.refused);
        // The line number goes in first and takes %1, leaving %2 for the text. Since the text goes
        // in last, a percent sign in it is not taken for a place.
        for (const Refusal& r : result.refusals)
            lines << line.arg(r.line).arg(
                r.call.isEmpty() ? r.reason : r.call + QStringLiteral(", ") + r.reason);
        // With 8 refused and 5 listed, this says that there are 3 more.
        if (result.refused > static_cast<int>(result.refusals.size()))
            lines << more.arg(result.refused - static_cast<int>(result.refusals.size()));
    }
    if (const int duplicates = result.duplicates(); duplicates > 0) {
        lines << QString()
              << text(duplicatesAdded ? QStringLiteral("lbImportDuplicatesAdded")
                                      : QStringLiteral("lbImportDuplicatesLeft"))
                     .arg(duplicates);
        const QString duplicate = text(QStringLiteral("lbImportDuplicate"));
        int listed = 0;
        for (const Imported& r : result.records) {
            if (!r.repeats || listed == kListed)
                continue;
            ++listed;
            const QsoRecord& q = r.qso;
            const QString when = q.dateTime(Field::QsoDate)->date().toString(Qt::ISODate) + u' '
                + q.text(Field::Time);
            // The log's index counts from 0 and the reader of the report from 1, so index 0 is
            // shown as QSO 1.
            lines << line.arg(r.line).arg(duplicate.arg(
                q.text(Field::Call), q.text(Field::Band), when, QString::number(*r.repeats + 1)));
        }
        if (duplicates > listed)
            lines << more.arg(duplicates - listed);
    }
    if (result.transliterated > 0)
        lines << QString()
              << text(QStringLiteral("lbImportTransliterated")).arg(result.transliterated);
    if (!result.notes.isEmpty())
        lines << QString() << result.notes;
    return lines.join(u'\n');
}
