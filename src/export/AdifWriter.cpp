#include "AdifWriter.h"

#include "Conversions.h"
#include "DateTimeText.h"
#include "ExportFileName.h"
#include "QsoSource.h"

namespace {

void appendTag(QString& out, QStringView tag, QStringView value)
{
    // The length counts characters, not UTF-16 units, as each becomes one byte below.
    const qsizetype length = QStringView(value).toUcs4().size();
    out += u'<';
    out += tag;
    out += u':';
    out += QString::number(length);
    out += u'>';
    out += value;
}

QString toAscii(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        out += u'?';
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

} // namespace

AdifWriter::AdifWriter(ByteSink& sink, const CodePage& codePage, const RegionalSettings& regional)
    : m_lines(sink, codePage)
    , m_regional(regional)
{
}

void AdifWriter::start()
{
    m_lines.writeLine(u"# Scriblog Ver 1.0");
    m_lines.writeLine(u"");
    m_lines.writeLine(u"<PROGRAMID:8>Scriblog");
    m_lines.writeLine(u"<PROGRAMVERSION:4>1.00");
    m_lines.writeLine(u"<ADIF_VER:4>2.00");
    m_lines.writeLine(u"<EOH>");
}

QString AdifWriter::recordTags(const QsoRecord& record, const RegionalSettings& regional)
{
    QString out;
    for (const FieldDef& def : QsoFields::all()) {
        const Field field = def.field;
        if (field == Field::Id || !record.hasValue(field))
            continue;
        const QString tag = QString::fromLatin1(def.name).mid(4);
        switch (field) {
        case Field::Band:
            appendTag(out, tag, AdifBandName(record.text(field)));
            break;
        case Field::QsoDate: {
            const DateTime when = *record.dateTime(field);
            appendTag(out, u"QSO_DATE", when.date().toString(QStringLiteral("yyyyMMdd")));
            appendTag(out, u"TIME_ON", when.time().toString(QStringLiteral("HHmm")));
            break;
        }
        case Field::MyCall:
            appendTag(out, u"OPERATOR", record.text(field));
            break;
        default:
            switch (def.type) {
            case FieldType::Text:
                appendTag(out, tag, record.text(field));
                break;
            case FieldType::Integer:
                appendTag(out, tag, QString::number(*record.integer(field)));
                break;
            case FieldType::Date:
                appendTag(
                    out, tag, DateTimeText::formatDate(record.dateTime(field)->date(), regional));
                break;
            case FieldType::DateTime: {
                const DateTime when = *record.dateTime(field);
                appendTag(out, tag,
                    DateTimeText::formatDate(when.date(), regional) + u' '
                        + when.time().toString(QStringLiteral("HH:mm:ss")));
                break;
            }
            }
        }
    }
    return out;
}

void AdifWriter::writeRecord(const QsoRecord& record)
{
    m_lines.writeLine(QString(toAscii(recordTags(record, m_regional)) + QStringLiteral("<EOR>")));
}

void AdifWriter::write(ByteSink& sink,
    const QsoSource& records,
    const CodePage& codePage,
    const RegionalSettings& regional)
{
    AdifWriter writer(sink, codePage, regional);
    writeAllRecords(writer, records);
}

QString AdifWriter::fileName(const QString& chosenPath)
{
    return ExportFileName::withDefaultExtension(chosenPath, QStringLiteral("adi"));
}
