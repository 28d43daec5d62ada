/*
 * Builds display sentences from message texts with numbered places, which fill() replaces with
 * values. The band figures and the hint join their parts with semicolons, while the log check
 * gives one line per problem. Keys are picked here and the wording comes from MessageTexts, so the
 * order of the values passed to fill() is a contract with the texts: moving one changes what its
 * number means in every language.
 */
#include "LiveTexts.h"

#include "MessageTexts.h"
#include "QsoRecord.h"
#include "WorkingTable.h"

namespace LiveTexts {

QString fill(const QString& text, const QStringList& values)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only one digit is read, so "%10" is the first value followed by a 0. A percent sign
        // without a digit from 1 to 9 after it is copied as it stands.
        if (c == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            const int n = text[i + 1].unicode() - u'1';
            // A number with no value to match stays visible in the text: with two values, "%3" is
            // left as "%3".
            if (n < values.size()) {
                out += values[n];
                // Steps over the digit; the loop's own increment steps past the percent sign.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString bandFigures(const MessageTexts& texts, const LiveFigures& figures, const QString& band)
{
    const LiveFigures::BandFigures b = figures.band(band);
    QString line = fill(texts.message(QStringLiteral("lbLiveBand")),
        { band, QString::number(b.qsoCount), QString::number(b.squareCount),
            QString::number(b.points) });
    // Without scoring the line ends with the note about the station, and the longest QSO is left
    // out.
    if (!figures.scores())
        return line + QStringLiteral("; ") + texts.message(QStringLiteral("lbLiveNoStation"));
    if (b.odx) {
        // Distance points are the whole kilometres plus 1.
        line += QStringLiteral("; ")
            + fill(texts.message(QStringLiteral("lbLiveOdx")),
                { b.odx->call, QString::number(b.odx->distancePoints - 1) });
    }
    return line;
}

QString hint(const MessageTexts& texts,
    const LiveFigures& figures,
    const WorkingTable& table,
    const QsoRecord& record,
    const LiveFigures::Assessment& assessment)
{
    QStringList parts;
    // A negative index means no earlier QSO. Index 0 is a real record and is shown as number 1.
    if (assessment.earlierSameCall >= 0) {
        const QsoRecord& earlier = table.record(assessment.earlierSameCall);
        parts << fill(texts.message(QStringLiteral("lbLiveDuplicate")),
            { earlier.text(Field::Call), earlier.text(Field::Band),
                table.valueText(earlier, Field::Time),
                QString::number(assessment.earlierSameCall + 1) });
    }
    const QString locator = record.text(Field::GridSquare);
    if (assessment.scored) {
        // The cast drops any fraction of a kilometre, so 123.9 is shown as 123.
        parts << fill(texts.message(QStringLiteral("lbLiveDistance")),
            { locator, QString::number(static_cast<qint64>(assessment.km)),
                QString::number(assessment.distancePoints) });
        // A duplicate opens no square, whether it was worked before or not.
        if (assessment.earlierSameCall < 0)
            parts << fill(texts.message(assessment.newSquare ? QStringLiteral("lbLiveNewSquare")
                                                             : QStringLiteral("lbLiveKnownSquare")),
                { ediSquare(locator).toUpper() });
    } else if (!locator.isEmpty() && figures.scores()) {
        // Said only while figures are scored at all; otherwise a missing score says nothing about
        // the locator typed. An empty locator is not reported either.
        parts << fill(texts.message(QStringLiteral("lbLiveBadLocator")), { locator });
    }
    return parts.join(QStringLiteral("; "));
}

namespace {

    // Gives the key of the message for a problem. A new kind needs a case here, or it falls
    // through to the empty key at the end.
    QString problemLabel(const LogProblem& p)
    {
        using Kind = LogProblem::Kind;
        switch (p.kind) {
        case Kind::StationLocatorMissing:
            return QStringLiteral("lbProblemStationLocatorMissing");
        case Kind::StationLocatorUnusable:
            return QStringLiteral("lbProblemStationLocatorUnusable");
        case Kind::LocatorMissing:
            return QStringLiteral("lbProblemLocatorMissing");
        case Kind::LocatorUnusable:
            return QStringLiteral("lbProblemLocatorUnusable");
        case Kind::BandNotForEdi:
            return QStringLiteral("lbProblemBandNotForEdi");
        case Kind::TimeUnreadable:
            return QStringLiteral("lbProblemTimeUnreadable");
        case Kind::TimeMissing:
            return QStringLiteral("lbProblemTimeMissing");
        case Kind::DateMissing:
            return QStringLiteral("lbProblemDateMissing");
        case Kind::DuplicateCall:
            return QStringLiteral("lbProblemDuplicateCall");
        case Kind::OutOfOrder:
            return QStringLiteral("lbProblemOutOfOrder");
        case Kind::TimeGoesBack:
            return QStringLiteral("lbProblemTimeGoesBack");
        case Kind::SerialSentTwice:
            return QStringLiteral("lbProblemSerialSentTwice");
        case Kind::SerialSkipped:
            // A second value marks the end of a gap of several serials, which has its own wording;
            // without it a single serial was skipped.
            return p.otherValue.isEmpty() ? QStringLiteral("lbProblemSerialSkipped")
                                          : QStringLiteral("lbProblemSerialsSkipped");
        case Kind::SerialUnreadable:
            return QStringLiteral("lbProblemSerialUnreadable");
        }
        return QString();
    }

} // namespace

std::vector<CheckLine> checkLines(const MessageTexts& texts, const LogCheck& check)
{
    std::vector<CheckLine> lines;
    for (const LogProblem& p : check.problems) {
        // Each problem gets the same three values in the same order, and a text uses those it
        // needs. The record number is passed on unchanged, with no 1 added as in hint().
        QString text = fill(texts.message(problemLabel(p)),
            { p.value, p.otherValue, QString::number(p.otherRecord) });
        // The text is wrapped from the inside out: first the problem, then the note that it stops
        // the export, then the record number or the station. A percent sign in a value survives
        // the later rounds, because fill() does not look into what it inserts.
        if (p.stopsExport())
            text = fill(texts.message(QStringLiteral("lbCheckLogStops")), { text });
        text = p.record == 0 ? fill(texts.message(QStringLiteral("lbCheckLogStation")), { text })
                             : fill(texts.message(QStringLiteral("lbCheckLogRecord")),
                                 { QString::number(p.record), text });
        // Lines keep the order of the problems, one for one.
        lines.push_back({ p.record, text });
    }
    return lines;
}

} // namespace LiveTexts
