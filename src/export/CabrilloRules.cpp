/*
 * Reads the contest rules of a template from Key=value lines and answers questions about them.
 * read() starts from defaults(), passes the lines one by one through RulesLine, which knows the
 * place to name in an error, and then derives from the template's QSO columns what the lines left
 * open. A line that does not hold up ends the reading with an AppError, so no half-read rules are
 * returned. Contest ids, ADIF ids and periods are kept by mode, with the empty string as the key
 * of the value for the other modes.
 */
#include "CabrilloRules.h"

#include "AppError.h"
#include "CabrilloCategories.h"
#include "Conversions.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

using Source = CabrilloColumn::Source;

// The modes a key may carry after its dot, compared with regard to case: "Contest.CW" is taken,
// "Contest.cw" refused.
const QStringList& cabrilloModes()
{
    static const QStringList modes { "CW", "PH", "FM", "RY", "DG" };
    return modes;
}

const QString kPower = QStringLiteral("CATEGORY-POWER");

// A list value: words separated by blanks or commas.
QStringList words(QStringView value)
{
    // A run of blanks and commas is one break, so "CW, PH" gives two words. An empty value gives
    // an empty list, which the callers have to expect.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    return value.toString().split(separators, Qt::SkipEmptyParts);
}

bool isContestId(const QString& id)
{
    // The sponsors' own rule for CONTEST: capitals, digits and "-", at most 32 characters.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9-]{1,32}$"));
    return pattern.match(id).hasMatch();
}

bool isAdifId(const QString& id)
{
    // Wider than the CONTEST id: small letters and "_" are allowed too, and up to 64 characters.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

bool isExchange(Source s, bool sent)
{
    // Fields such as the call, the date or the frequency belong to neither exchange and give false
    // for both values of sent.
    switch (s) {
    case Source::MyRst:
    case Source::MyNumber:
    case Source::MyNumberAdd:
    case Source::MyLocator:
    case Source::MyGrid:
        return sent;
    case Source::Rst:
    case Source::Number:
    case Source::NumberAdd:
    case Source::Locator:
    case Source::Grid:
        return !sent;
    default:
        return false;
    }
}

// One "Key=value" line being read, for its error messages.
struct RulesLine
{
    // A reference, so a RulesLine must not outlive the file name given to read(); there it lives
    // for one pass of the loop.
    const QString& fileName;
    int number;
    QString key;
    QString value;

    // Being noreturn, it lets column() use its optional right after the check and oneOf() end
    // without a return value.
    [[noreturn]] void fail(const QString& why) const
    {
        throw AppError(
            QStringLiteral("Error Cabrillo contest rules - %1").arg(why), fileName, number);
    }

    CabrilloColumn column(QStringView name) const
    {
        const std::optional<CabrilloColumn> c = CabrilloColumn::fromName(name);
        if (!c || c->source == Source::Unknown)
            fail(QStringLiteral("%1 is no QSO line field").arg(name.toString()));
        return *c;
    }

    std::vector<CabrilloColumn> columns() const
    {
        std::vector<CabrilloColumn> out;
        for (const QString& name : words(value))
            out.push_back(column(name));
        return out;
    }

    int number0To(int highest) const
    {
        const std::optional<int> n = parseStrictInt(value);
        // Signs are refused apart from the range, since "+5" and "-0" name numbers that lie inside
        // it.
        if (!n || *n < 0 || *n > highest || value.startsWith(u'+') || value.startsWith(u'-'))
            fail(QStringLiteral("%1 takes a whole number from 0 to %2, not '%3'")
                     .arg(key)
                     .arg(highest)
                     .arg(value));
        return *n;
    }

    template <typename T> T oneOf(const std::vector<std::pair<const char*, T>>& choices) const
    {
        // Collected while searching: when no choice fits, the list is complete and the message can
        // offer the full set, as in "Score takes typed, computed, not 'x'".
        QStringList names;
        for (const auto& [name, v] : choices) {
            if (value.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
                return v;
            names << QString::fromLatin1(name);
        }
        fail(QStringLiteral("%1 takes %2, not '%3'").arg(key, names.join(u", "), value));
    }
};

// "Contest.CW": the base key and the mode; the mode is empty for the plain key.
std::pair<QString, QString> splitMode(const QString& key)
{
    // The first dot splits, so a band name with a dot of its own stays whole: "Points.1.2G" gives
    // "Points" and "1.2G".
    const qsizetype dot = key.indexOf(u'.');
    if (dot < 0)
        return { key, QString() };
    return { key.left(dot), key.mid(dot + 1) };
}

} // namespace

const QStringList& CabrilloRules::headerTags()
{
    // The order here is the order of the lines in the written header. It is also the set of tags
    // that the Required key accepts.
    static const QStringList tags { "CALLSIGN", "CATEGORY-ASSISTED", "CATEGORY-BAND",
        "CATEGORY-MODE", "CATEGORY-OPERATOR", "CATEGORY-POWER", "CATEGORY-STATION",
        "CATEGORY-TRANSMITTER", "CATEGORY-OVERLAY", "CATEGORY-TIME", "CLAIMED-SCORE", "CLUB",
        "CONTEST", "EMAIL", "LOCATION", "GRID-LOCATOR", "NAME", "ADDRESS", "OPERATORS" };
    return tags;
}

const QStringList& CabrilloRules::categoryTags()
{
    static const QStringList tags { "CATEGORY-ASSISTED", "CATEGORY-BAND", "CATEGORY-MODE",
        "CATEGORY-OPERATOR", "CATEGORY-POWER", "CATEGORY-STATION", "CATEGORY-TRANSMITTER",
        "CATEGORY-OVERLAY", "CATEGORY-TIME" };
    return tags;
}

CabrilloRules CabrilloRules::defaults()
{
    CabrilloRules r;
    // Robots take a log without it as one of high power.
    r.m_required << kPower;
    return r;
}

CabrilloRules CabrilloRules::read(const QStringList& lines,
    const std::vector<CabrilloColumn>& columns,
    const QString& fileName,
    int firstLine)
{
    CabrilloRules r = defaults();
    r.m_described = true;
    // These three record that a key was given, whatever its value: "Sent=" with nothing after it
    // means no sent fields and also stops the derivation from the columns at the end.
    bool sentGiven = false;
    bool receivedGiven = false;
    bool serialsGiven = false;
    QSet<QString> seen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines[i].trimmed();
        if (text.isEmpty() || text.startsWith(u';'))
            continue;
        const qsizetype equals = text.indexOf(u'=');
        RulesLine line { fileName, firstLine + static_cast<int>(i),
            text.left(std::max<qsizetype>(equals, 0)).trimmed(),
            equals < 0 ? QString() : text.mid(equals + 1).trimmed() };
        // Covers a line without "=" as well as one that begins with it and so has no key.
        if (equals <= 0)
            line.fail(QStringLiteral("a line is Key=value"));
        // The full key with its mode is compared, in capitals: "Contest" and "Contest.CW" may
        // stand together, "contest" after "Contest" may not.
        if (seen.contains(line.key.toUpper()))
            line.fail(QStringLiteral("%1 is given twice").arg(line.key));
        seen.insert(line.key.toUpper());
        const auto [base, mode] = splitMode(line.key);
        // After the dot, Points carries a band and Empty a field name, so those two are exempt
        // from the mode check.
        if (!mode.isEmpty() && !cabrilloModes().contains(mode)
            && base.compare(u"Points", Qt::CaseInsensitive) != 0
            && base.compare(u"Empty", Qt::CaseInsensitive) != 0)
            line.fail(QStringLiteral("%1: %2 is no Cabrillo mode (%3)")
                          .arg(line.key, mode, cabrilloModes().join(u", ")));
        const auto is = [&](const char* name) {
            return base.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
        };
        // Refuses a mode on a key that has one value for the whole contest; otherwise "Title.CW"
        // would silently set the title of every mode.
        const auto plain = [&] {
            if (!mode.isEmpty())
                line.fail(QStringLiteral("%1 takes no mode").arg(base));
        };

        if (is("Title")) {
            plain();
            r.m_title = line.value;
        } else if (is("Contest")) {
            if (!isContestId(line.value))
                line.fail(QStringLiteral("a CONTEST id is A-Z, 0-9 and -, at most 32, not '%1'")
                              .arg(line.value));
            // Without a mode this is stored under the empty string, where byMode() looks when a
            // mode has no entry of its own.
            r.m_contest.insert(mode, line.value);
        } else if (is("Adif")) {
            if (!isAdifId(line.value))
                line.fail(QStringLiteral("'%1' is no ADIF contest id").arg(line.value));
            r.m_adif.insert(mode, line.value);
        } else if (is("Location")) {
            plain();
            r.m_location
                = line.oneOf<Location>({ { "text", Location::Text }, { "none", Location::None },
                    { "section", Location::Section }, { "district", Location::District },
                    { "island", Location::Island }, { "county", Location::County } });
        } else if (is("Required")) {
            plain();
            for (const QString& tag : words(line.value)) {
                if (!headerTags().contains(tag))
                    line.fail(QStringLiteral("%1 is no header tag a template can require (%2)")
                                  .arg(tag, headerTags().join(u' ')));
                // The list already holds CATEGORY-POWER from defaults(), so Required can add tags
                // but not take that one away.
                if (!r.m_required.contains(tag))
                    r.m_required << tag;
            }
        } else if (categoryTags().contains(line.key)) {
            // Unlike the keys tested with is(), a category key must be in capitals;
            // "Category-Band" ends as an unknown key.
            const QStringList& all = CabrilloCategories::values(line.key);
            QStringList allowed;
            for (const QString& value : words(line.value)) {
                if (!all.contains(value))
                    line.fail(QStringLiteral("%1 has no value %2 (%3)")
                                  .arg(line.key, value, all.join(u' ')));
                allowed << value;
            }
            if (allowed.isEmpty())
                line.fail(QStringLiteral("%1 needs at least one value").arg(line.key));
            r.m_allowed.insert(line.key, allowed);
        } else if (is("Score")) {
            plain();
            r.m_scoreComputed = line.oneOf<bool>({ { "typed", false }, { "computed", true } });
        } else if (is("Points")) {
            // "Points=1" sets the points of the bands without a line of their own, "Points.1.2G=3"
            // those of one band.
            const int points = line.number0To(1000);
            if (mode.isEmpty())
                r.m_points = points;
            else
                r.m_bandPoints.insert(mode, points);
        } else if (is("Multiplier")) {
            plain();
            r.m_multiplier = line.column(line.value);
        } else if (is("MultiplierPer")) {
            plain();
            r.m_multiplierPer = line.oneOf<MultiplierPer>(
                { { "log", MultiplierPer::Log }, { "band", MultiplierPer::Band } });
        } else if (is("OffTime")) {
            plain();
            // 0 stands for no off times at all, so a number is raised to at least 1: "OffTime=0"
            // means one minute, not "none". The upper limit is a day, 1440 minutes.
            r.m_offMinutes = line.value.compare(u"none", Qt::CaseInsensitive) == 0
                ? 0
                : std::max(1, line.number0To(24 * 60));
        } else if (is("Period")) {
            std::vector<ContestPeriod> periods;
            // Split at commas alone, because a period has blanks inside it.
            for (const QString& part : line.value.split(u',', Qt::SkipEmptyParts)) {
                const std::optional<ContestPeriod> p = ContestPeriod::parse(part.trimmed());
                if (!p)
                    line.fail(QStringLiteral("'%1' is no period such as 'last weekend Mar "
                                             "0000 48h' or '1 Sat May 1300 18h'")
                                  .arg(part.trimmed()));
                periods.push_back(*p);
            }
            r.m_periods.insert(mode, periods);
        } else if (is("Dupes")) {
            plain();
            r.m_dupes = line.oneOf<Dupes>({ { "band", Dupes::Band },
                { "band-mode", Dupes::BandMode }, { "log", Dupes::Log }, { "none", Dupes::None } });
        } else if (is("Serials")) {
            plain();
            r.m_serials = line.oneOf<bool>({ { "yes", true }, { "no", false } });
            serialsGiven = true;
        } else if (is("Sent")) {
            plain();
            r.m_sent = line.columns();
            sentGiven = true;
        } else if (is("Received")) {
            plain();
            r.m_received = line.columns();
            receivedGiven = true;
        } else if (is("Empty")) {
            // The part after the dot is a field name here, with its "/n" if it has one. A bare
            // "Empty" has no name and fails in column().
            const CabrilloColumn column = line.column(mode);
            // Blanks separate the fields of a QSO line, so a placeholder with one inside would
            // read as two fields.
            if (line.value.contains(u' '))
                line.fail(QStringLiteral("what an empty field writes has no blank"));
            // Stored under the name that column.name() builds, the same key that the loop below
            // and emptyText() look up.
            r.m_empty.insert(column.name(), line.value);
        } else {
            line.fail(QStringLiteral("unknown key %1").arg(line.key));
        }
    }

    // Has to follow the loop over the lines, as the keys may come in any order and an Empty line
    // can be the last. A field with a placeholder is left out of the derived exchange, since the
    // template provides for its being empty.
    for (const CabrilloColumn& c : columns) {
        if (!sentGiven && isExchange(c.source, true) && !r.m_empty.contains(c.name()))
            r.m_sent.push_back(c);
        if (!receivedGiven && isExchange(c.source, false) && !r.m_empty.contains(c.name()))
            r.m_received.push_back(c);
        // A serial number column on either side is enough; MYNUMBERADD and NUMBERADD do not count.
        if (!serialsGiven && (c.source == Source::MyNumber || c.source == Source::Number))
            r.m_serials = true;
    }
    return r;
}

QString CabrilloRules::byMode(const QHash<QString, QString>& values, QStringView mode) const
{
    // With Contest.CW and Contest given, "CW" gets the first and "PH" the second. An empty mode
    // goes straight to the plain value, and where that is not given either the result is empty.
    const auto it = values.constFind(mode.toString());
    if (!mode.isEmpty() && it != values.constEnd())
        return *it;
    return values.value(QString());
}

QString CabrilloRules::contestId(QStringView cabrilloMode) const
{
    return byMode(m_contest, cabrilloMode);
}

QString CabrilloRules::adifContestId(QStringView cabrilloMode) const
{
    return byMode(m_adif, cabrilloMode);
}

QStringList CabrilloRules::allowed(const QString& categoryTag) const
{
    // No line for the category means no restriction, so the full list is returned.
    const auto it = m_allowed.constFind(categoryTag);
    if (it == m_allowed.constEnd())
        return CabrilloCategories::values(categoryTag);
    // In the order of the full list, as the dialog offers them.
    QStringList ordered;
    // Walking the full list also drops repeats: "QRP HIGH QRP" comes back as HIGH, QRP.
    for (const QString& value : CabrilloCategories::values(categoryTag)) {
        if (it->contains(value))
            ordered << value;
    }
    return ordered;
}

int CabrilloRules::points(QStringView cabrilloFrequency) const
{
    // The text must match what the template wrote after "Points.", case included. An empty
    // frequency gets the plain points, because read() puts no empty key into the band table.
    return m_bandPoints.value(cabrilloFrequency.toString(), m_points);
}

std::vector<ContestPeriod::Span> CabrilloRules::periods(int year, QStringView cabrilloMode) const
{
    auto it = m_periods.constFind(cabrilloMode.toString());
    // A mode's own periods replace the plain ones, they are not added to them. An empty list given
    // for a mode counts as its own and yields no spans.
    if (cabrilloMode.isEmpty() || it == m_periods.constEnd())
        it = m_periods.constFind(QString());
    std::vector<ContestPeriod::Span> spans;
    if (it == m_periods.constEnd())
        return spans;
    for (const ContestPeriod& p : *it) {
        // A period that gives no span for the year is passed over, so the result can be shorter
        // than the list in the template.
        if (const std::optional<ContestPeriod::Span> span = p.in(year))
            spans.push_back(*span);
    }
    return spans;
}

QString CabrilloRules::emptyText(const CabrilloColumn& column) const
{
    // The name includes the word number but not the width: a text given for "NUMBERADD" does not
    // apply to "NUMBERADD/2". Without an entry the result is empty.
    return m_empty.value(column.name());
}
