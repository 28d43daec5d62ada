#include "ReferenceLogWriter.h"

#include "CodePage.h"
#include "ReferenceText.h"

#include <QStringList>

namespace ReferenceLogWriter {

namespace {

    struct Column
    {
        const char* name;
        Field field;
        int size; // what a text written may hold
    };

    // The program's columns in file order, with the sizes of the file's fields.
    const std::vector<Column>& columns()
    {
        static const std::vector<Column> c = {
            { "LOG_ID", Field::Id, 0 },
            { "LOG_CALL", Field::Call, 20 },
            { "LOG_RST_RCVD", Field::RstRcvd, 20 },
            { "LOG_RST_SENT", Field::RstSent, 20 },
            { "LOG_GRIDSQUARE", Field::GridSquare, 20 },
            { "LOG_BAND", Field::Band, 20 },
            { "LOG_MODE", Field::Mode, 20 },
            { "LOG_TIME", Field::Time, 20 },
            { "LOG_CNTY", Field::Cnty, 254 },
            { "LOG_QSO_DATE", Field::QsoDate, 0 },
            { "LOG_DATE", Field::Date, 0 },
            { "LOG_NUMBER_RCVD", Field::NumberRcvd, 20 },
            { "LOG_NUMBER_SENT", Field::NumberSent, 20 },
            { "LOG_NUMBER_ADD_SENT", Field::NumberAddSent, 20 },
            { "LOG_NUMBER_ADD_RCVD", Field::NumberAddRcvd, 20 },
            { "LOG_MYCALL", Field::MyCall, 50 },
        };
        return c;
    }

    // The text as the page holds it ("?" for a character it lacks), cut to `size` of them,
    // then quoted where a separator, a quote or a line break asks for it.
    QString textCell(const QString& text, int size, const CodePage& page)
    {
        const QString held = ReferenceText::held(text, size, page);
        const bool quote = held.contains(u';') || held.contains(u'"') || held.contains(u'\r')
            || held.contains(u'\n');
        if (!quote)
            return held;
        QString quoted = held;
        quoted.replace(u'"', QStringLiteral("\"\""));
        return u'"' + quoted + u'"';
    }

    QString dateTimeCell(DateTime value)
    {
        const QDate d = value.date();
        const QTime t = value.time();
        return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
            t.hour(), t.minute(), t.second());
    }

} // namespace

QByteArray bytes(const std::vector<QsoRecord>& records, const CodePage& codePage)
{
    QStringList names;
    for (const Column& c : columns())
        names << QString::fromLatin1(c.name);
    QString text = names.join(u';') + QStringLiteral("\r\n");
    for (const QsoRecord& r : records) {
        QStringList cells;
        for (const Column& c : columns()) {
            QString cell;
            if (r.hasValue(c.field)) {
                switch (QsoFields::def(c.field).type) {
                case FieldType::Text:
                    cell = textCell(r.text(c.field), c.size, codePage);
                    break;
                case FieldType::Integer:
                    cell = QString::number(*r.integer(c.field));
                    break;
                case FieldType::Date:
                    // The log's date is a day: the file gives it the time 00:00:00.
                    cell = dateTimeCell(r.dateTime(c.field)->dateOnly());
                    break;
                case FieldType::DateTime:
                    cell = dateTimeCell(*r.dateTime(c.field));
                    break;
                }
            }
            cells << cell;
        }
        text += cells.join(u';') + QStringLiteral("\r\n");
    }
    return codePage.encode(text);
}

} // namespace ReferenceLogWriter
