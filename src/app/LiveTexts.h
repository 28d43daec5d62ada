#pragma once

#include "LiveFigures.h"
#include "LogCheck.h"

#include <QString>
#include <QStringList>

#include <vector>

class MessageTexts;
class QsoRecord;
class WorkingTable;

// The sentences of the live figures and of the log check, built from the window's message
// texts so that a language file words them.
namespace LiveTexts {

// Puts the values in place of %1 to %9 in one pass, so a value that itself holds "%2" stays
// as it is and a language may name the values in any order.
QString fill(const QString& text, const QStringList& values);

// The running figures of a band: QSOs, squares, points and the longest QSO.
QString bandFigures(const MessageTexts& texts, const LiveFigures& figures, const QString& band);

// What the record being typed at this record index is: a duplicate on its band (with the
// earlier QSO's time), its distance and points, whether its large square is new. Empty when
// there is nothing to say.
QString hint(const MessageTexts& texts,
    const LiveFigures& figures,
    const WorkingTable& table,
    const QsoRecord& record,
    const LiveFigures::Assessment& assessment);

// One line of the log check: the record number (0 for the station's own data) and the text.
struct CheckLine
{
    int record = 0;
    QString text;
};
std::vector<CheckLine> checkLines(const MessageTexts& texts, const LogCheck& check);

} // namespace LiveTexts
