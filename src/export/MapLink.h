#pragma once

#include <QString>
#include <QUrl>

class QsoSource;

// The address that hands a log to a map service: the station's call and locator, then the
// call, locator and REG1TEST mode code of every record in table order, with n counted from 0:
// "cm=CALL&lm=LOC&mm=1&c0=...&l0=...&m0=...". Every value is percent-encoded, so a call
// holding "&", "#" or "=" cannot change the query; a record without a locator keeps its key
// with nothing after "=".
namespace MapLink {

QString query(const QString& stationCall, const QString& stationLocator, const QsoSource& records);

// The service's scheme and host, the path "/edi/showprogram.php?" and the query.
QUrl url(const QString& serviceAddress, const QString& query);

} // namespace MapLink
