/*
 * Builds the link in two steps: query() strings the station and the records together as key and
 * value pairs through append(), and url() puts the finished query behind the service address
 * without encoding it again.
 */
#include "MapLink.h"

#include "Conversions.h"
#include "QsoSource.h"

namespace {

void append(QString& query, const QString& key, const QString& value)
{
    if (!query.isEmpty())
        query += u'&';
    query += key;
    query += u'=';
    // Percent-encoding leaves only ASCII, so Latin-1 loses nothing here.
    query += QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

namespace MapLink {

QString query(const QString& stationCall, const QString& stationLocator, const QsoSource& records)
{
    QString q;
    append(q, QStringLiteral("cm"), stationCall);
    append(q, QStringLiteral("lm"), stationLocator);
    append(q, QStringLiteral("mm"), QStringLiteral("1"));
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& record = records.at(i);
        const QString n = QString::number(i);
        append(q, u'c' + n, record.text(Field::Call));
        append(q, u'l' + n, record.text(Field::GridSquare));
        append(q, u'm' + n, ModeToEdiCode(record.text(Field::Mode)));
    }
    return q;
}

QUrl url(const QString& serviceAddress, const QString& query)
{
    QString base = serviceAddress;
    // Removes every trailing slash, as the path added below brings its own.
    while (base.endsWith(u'/'))
        base.chop(1);
    // The query is already encoded; fromEncoded keeps a %26 in it from becoming %2526.
    return QUrl::fromEncoded(
        QString(base + QStringLiteral("/edi/showprogram.php?") + query).toUtf8(), QUrl::StrictMode);
}

} // namespace MapLink
