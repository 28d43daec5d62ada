/*
 * Checks how the "[Contest]" section of a Cabrillo template is read, and the small grammar for
 * contest periods that it uses. Most cases join field lines and rule lines with withRules and then
 * ask rules() for the result; a line that does not read shows up as an AppError from that call,
 * while columns() goes on working. ContestPeriod is also tested alone, by parsing a text and
 * placing it in a given year. The last rule test runs the same reading over the shipped template
 * files.
 */
#include "AppError.h"
#include "CabrilloCategories.h"
#include "CabrilloTemplate.h"
#include "CodePage.h"
#include "ContestPeriod.h"
#include "ExportTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::at;
using Location = CabrilloRules::Location;
using Dupes = CabrilloRules::Dupes;

// Other tests rely on there being ten entries with NUMBER last: they look up columns()[9], and the
// error test expects its bad line at 13, after these ten, "[Contest]" and a good key.
const QStringList kSerialFields { "FREQ:5", "MODE:2", "DATE:10", "TIME:4", "MYCALL:13", "MYRST:3",
    "MYNUMBER:6", "CALL:13", "RST:3", "NUMBER:6" };

// The lines are handed over directly; the path is the file name that errors report, as the error
// test checks through e.file().
CabrilloTemplate withRules(const QStringList& rules, const QStringList& fields = kSerialFields)
{
    return CabrilloTemplate::fromLines(
        fields + QStringList { "[Contest]" } + rules, QStringLiteral("/t/Contest.txt"));
}

QStringList names(const std::vector<CabrilloColumn>& columns)
{
    QStringList out;
    for (const CabrilloColumn& c : columns)
        out << c.name();
    return out;
}

TEST(CabrilloRules, ATemplateOfFieldsAloneHasTheRulesOfNoContest)
{
    // With no "[Contest]" line at all, rules() still answers with defaults: CATEGORY-POWER is
    // required, each category allows its full list, duplicates count per band and an off time is
    // at least 60 minutes. described() tells this state from a template that has rules.
    const CabrilloTemplate t = CabrilloTemplate::fromLines(kSerialFields);
    const CabrilloRules& r = t.rules();
    EXPECT_FALSE(r.described());
    EXPECT_TRUE(r.contestId().isEmpty());
    EXPECT_TRUE(r.adifContestId(u"CW").isEmpty());
    EXPECT_EQ(r.location(), Location::Text);
    EXPECT_EQ(r.requiredTags(), QStringList { "CATEGORY-POWER" });
    EXPECT_EQ(r.allowed("CATEGORY-BAND"), CabrilloCategories::band());
    EXPECT_FALSE(r.scoreComputed());
    EXPECT_EQ(r.minimumOffMinutes(), 60);
    EXPECT_TRUE(r.periods(2024).empty());
    EXPECT_EQ(r.dupes(), Dupes::Band);
    EXPECT_EQ(t.columns().size(), std::size_t(10));
}

TEST(CabrilloRules, ReadsEveryKey)
{
    // The list also covers the looser forms: a comment line, a blank line, blanks around "=", and
    // Required split by a comma as well as by blanks. Keys with a suffix, such as Contest.CW or
    // Points.1.2G, sit beside the plain key and win for that mode or band; the suffix starts at
    // the first dot, so "1.2G" keeps its own.
    const CabrilloTemplate t = withRules({ "; a comment", "", "Title=CQ WPX Contest",
        "Contest=CQ-WPX-SSB", "Contest.CW=CQ-WPX-CW", "Adif = CQ-WPX-SSB", "Adif.CW=CQ-WPX-CW",
        "Location=island", "Required=CONTEST, LOCATION CATEGORY-BAND", "CATEGORY-BAND=20M ALL 40M",
        "Score=computed", "Points=3", "Points.1.2G=4", "Multiplier=NUMBERADD/2",
        "MultiplierPer=band", "OffTime=30", "Period=last weekend Mar 0000 48h",
        "Period.CW=last weekend May 0000 48h", "Dupes=band-mode", "Serials=no", "Sent=MYRST",
        "Received=RST NUMBER/1", "Empty.NUMBER=------" });
    const CabrilloRules& r = t.rules();
    EXPECT_TRUE(r.described());
    EXPECT_EQ(r.title(), QStringLiteral("CQ WPX Contest"));
    EXPECT_EQ(r.contestId(), QStringLiteral("CQ-WPX-SSB"));
    EXPECT_EQ(r.contestId(u"CW"), QStringLiteral("CQ-WPX-CW"));
    EXPECT_EQ(r.contestId(u"RY"), QStringLiteral("CQ-WPX-SSB")); // no RTTY id: the plain one
    EXPECT_EQ(r.adifContestId(u"CW"), QStringLiteral("CQ-WPX-CW"));
    // PH has no Adif key of its own here, so the plain one answers, as it does for RY above.
    EXPECT_EQ(r.adifContestId(u"PH"), QStringLiteral("CQ-WPX-SSB"));
    EXPECT_EQ(r.location(), Location::Island);
    // The template's tags are added after CATEGORY-POWER, which stays required without being
    // named.
    EXPECT_EQ(r.requiredTags(),
        (QStringList { "CATEGORY-POWER", "CONTEST", "LOCATION", "CATEGORY-BAND" }));
    // In the order of the full list, whatever order the template gives.
    EXPECT_EQ(r.allowed("CATEGORY-BAND"), (QStringList { "ALL", "40M", "20M" }));
    EXPECT_EQ(r.allowed("CATEGORY-MODE"), CabrilloCategories::mode());
    EXPECT_TRUE(r.scoreComputed());
    // No Points.14000 key exists, so the plain Points value applies.
    EXPECT_EQ(r.points(u"14000"), 3);
    EXPECT_EQ(r.points(u"1.2G"), 4);
    ASSERT_TRUE(r.multiplier());
    EXPECT_EQ(r.multiplier()->name(), QStringLiteral("NUMBERADD/2"));
    EXPECT_EQ(r.multiplierPer(), CabrilloRules::MultiplierPer::Band);
    EXPECT_EQ(r.minimumOffMinutes(), 30);
    EXPECT_EQ(r.dupes(), Dupes::BandMode);
    // Serials=no wins over the fields, which do have serial number columns and would give yes by
    // default.
    EXPECT_FALSE(r.serials());
    // Sent and Received replace the default exchange, which for these fields would be MYRST
    // MYNUMBER and RST NUMBER.
    EXPECT_EQ(names(r.sentColumns()), QStringList { "MYRST" });
    EXPECT_EQ(names(r.receivedColumns()), (QStringList { "RST", "NUMBER/1" }));
    const std::vector<ContestPeriod::Span> ssb = r.periods(2024);
    ASSERT_EQ(ssb.size(), std::size_t(1));
    // The end is the begin plus the length: Saturday March 30 at 00:00 plus 48 hours is April 1 at
    // 00:00. Without a mode the plain Period is used, and Period.CW moves the CW contest to May.
    EXPECT_EQ(ssb[0], (ContestPeriod::Span { at(2024, 3, 30, 0, 0), at(2024, 4, 1, 0, 0) }));
    const std::vector<ContestPeriod::Span> cw = r.periods(2024, u"CW");
    ASSERT_EQ(cw.size(), std::size_t(1));
    EXPECT_EQ(cw[0].begin, at(2024, 5, 25, 0, 0));
    // The placeholder goes into the column that writes it.
    EXPECT_EQ(t.columns()[9].emptyText, "------");
    EXPECT_EQ(r.emptyText(t.columns()[9]), QStringLiteral("------"));
}

TEST(CabrilloRules, TheExchangeAndTheSerialsDefaultToTheQsoLine)
{
    // Without Sent and Received the exchange comes from the columns in their order: the MY columns
    // except MYCALL are sent, and the other side's columns except CALL are received. FREQ, MODE,
    // DATE and TIME belong to neither.
    const CabrilloRules serial = withRules({ "Title=x" }).rules();
    EXPECT_EQ(names(serial.sentColumns()), (QStringList { "MYRST", "MYNUMBER" }));
    EXPECT_EQ(names(serial.receivedColumns()), (QStringList { "RST", "NUMBER" }));
    EXPECT_TRUE(serial.serials());

    // A column with a placeholder is optional; no serial column, no serials.
    const CabrilloRules grid = withRules({ "Empty.GRID=----" },
        { "FREQ:5", "MYCALL:13", "MYGRID:4", "NUMBERADD/1:3", "NUMBERADD/2:3", "GRID:4" })
                                   .rules();
    EXPECT_EQ(names(grid.sentColumns()), QStringList { "MYGRID" });
    // GRID is left out of the received exchange because Empty.GRID makes it optional.
    EXPECT_EQ(names(grid.receivedColumns()), (QStringList { "NUMBERADD/1", "NUMBERADD/2" }));
    EXPECT_FALSE(grid.serials());
}

TEST(CabrilloRules, ALineThatDoesNotReadIsAnErrorNamingItsFileLine)
{
    // Several cases sit just past a limit: the long contest id has 33 characters where 32 are
    // allowed, and OffTime=1441 is one minute more than a day. The reasons are compared as whole
    // texts, so a new category value or header tag changes the lists expected here too.
    const struct
    {
        const char* line;
        const char* reason;
    } cases[] = {
        { "Contest", "a line is Key=value" },
        { "=CQ-WW-CW", "a line is Key=value" },
        { "Contest=cq-ww-cw", "a CONTEST id is A-Z, 0-9 and -, at most 32, not 'cq-ww-cw'" },
        { "Contest=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456",
            "a CONTEST id is A-Z, 0-9 and -, at most "
            "32, not 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456'" },
        { "Contest.SSB=CQ-WW-SSB", "Contest.SSB: SSB is no Cabrillo mode (CW, PH, FM, RY, DG)" },
        { "Adif=CQ WW", "'CQ WW' is no ADIF contest id" },
        { "Location=grid",
            "Location takes text, none, section, district, island, county, not 'grid'" },
        { "Location.CW=none", "Location takes no mode" },
        { "Required=CONTEST QTH",
            "QTH is no header tag a template can require (CALLSIGN CATEGORY-ASSISTED "
            "CATEGORY-BAND CATEGORY-MODE CATEGORY-OPERATOR CATEGORY-POWER CATEGORY-STATION "
            "CATEGORY-TRANSMITTER CATEGORY-OVERLAY CATEGORY-TIME CLAIMED-SCORE CLUB CONTEST EMAIL "
            "LOCATION GRID-LOCATOR NAME ADDRESS OPERATORS)" },
        { "CATEGORY-BAND=20M 119G",
            "CATEGORY-BAND has no value 119G (ALL 160M 80M 40M 20M 15M 10M 6M 4M 2M 222 432 902 "
            "1.2G 2.3G 3.4G 5.7G 10G 24G 47G 75G 122G 134G 241G Light VHF-3-BAND VHF-FM-ONLY)" },
        { "CATEGORY-OVERLAY=OVER-50",
            "CATEGORY-OVERLAY has no value OVER-50 (CLASSIC ROOKIE TB-WIRES YOUTH NOVICE-TECH "
            "YL)" },
        { "CATEGORY-MODE=", "CATEGORY-MODE needs at least one value" },
        { "Score=sum", "Score takes typed, computed, not 'sum'" },
        { "Points=-1", "Points takes a whole number from 0 to 1000, not '-1'" },
        { "Points=two", "Points takes a whole number from 0 to 1000, not 'two'" },
        { "Multiplier=PREFIX", "PREFIX is no QSO line field" },
        { "Multiplier=NUMBERADD/0", "NUMBERADD/0 is no QSO line field" },
        { "MultiplierPer=mode", "MultiplierPer takes log, band, not 'mode'" },
        { "OffTime=1441", "OffTime takes a whole number from 0 to 1440, not '1441'" },
        { "Period=last weekend March 0000 48h",
            "'last weekend March 0000 48h' is no period such as 'last weekend Mar 0000 48h' or "
            "'1 Sat May 1300 18h'" },
        { "Dupes=call", "Dupes takes band, band-mode, log, none, not 'call'" },
        { "Serials=maybe", "Serials takes yes, no, not 'maybe'" },
        { "Sent=MYRST SERIAL", "SERIAL is no QSO line field" },
        { "Empty.NUMBERADD=- -", "what an empty field writes has no blank" },
        { "Empty.REF=---", "REF is no QSO line field" },
        { "Sponsor=CQ", "unknown key Sponsor" },
    };
    for (const auto& c : cases) {
        // Line 10 of the fields, 11 "[Contest]", 12 a good key, 13 the case.
        const CabrilloTemplate t = withRules({ "Title=Test", QString::fromUtf8(c.line) });
        try {
            t.rules();
            // A bad line that is accepted raises nothing, so without this failure the case would
            // pass without checking anything.
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const AppError& e) {
            EXPECT_EQ(e.reason(),
                QStringLiteral("Error Cabrillo contest rules - ") + QString::fromUtf8(c.reason))
                << c.line;
            EXPECT_EQ(e.file(), QStringLiteral("/t/Contest.txt"));
            EXPECT_EQ(e.line(), 13) << c.line;
        }
        // The fields still read: an empty log or a command that needs only them goes on.
        EXPECT_EQ(t.columns().size(), std::size_t(10)) << c.line;
    }
}

TEST(CabrilloRules, AKeyGivenTwiceIsAnError)
{
    // Keys are compared without regard to case, so these two are the same key. A mode suffix makes
    // a different key, which is why the pair below is accepted.
    const CabrilloTemplate t = withRules({ "Contest=A", "contest=B" });
    EXPECT_THROW(t.rules(), AppError);
    EXPECT_NO_THROW(withRules({ "Contest=A", "Contest.CW=B" }).rules());
}

TEST(CabrilloRules, BlankLinesBeforeTheContestLineAreNoFields)
{
    // The section line is recognised with blanks around it and in small letters, and the two blank
    // lines before it add no columns.
    const CabrilloTemplate t
        = CabrilloTemplate::fromLines({ "FREQ:5", "CALL:13", "", " ", " [contest] ", "Title=x" });
    EXPECT_EQ(t.columns().size(), std::size_t(2));
    EXPECT_EQ(t.rules().title(), QStringLiteral("x"));
    // Without the contest line a blank line is the field error it always was.
    EXPECT_THROW(CabrilloTemplate::fromLines({ "FREQ:5", "", "CALL:13" }).columns(), AppError);
}

TEST(ContestPeriod, FindsTheDayOfTheYear)
{
    // A weekend belongs to a month only if its Saturday and its Sunday both do, while a single
    // weekday needs just itself: in November 2024 the last weekend starts on the 23rd, yet the
    // last Saturday is the 30th. The length may carry the end past the weekend or the month:
    // November 2 at 21:00 plus 30 hours is November 4 at 03:00.
    const struct
    {
        const char* text;
        int year;
        DateTime begin;
        DateTime end;
    } cases[] = {
        // March 2024 ends on a full weekend, March 2029 on a Saturday whose Sunday is April.
        { "last weekend Mar 0000 48h", 2024, at(2024, 3, 30, 0, 0), at(2024, 4, 1, 0, 0) },
        { "last weekend Mar 0000 48h", 2029, at(2029, 3, 24, 0, 0), at(2029, 3, 26, 0, 0) },
        // November 2024 starts on a Saturday; Saturday 30 is no full weekend.
        { "1 weekend Nov 2100 30h", 2024, at(2024, 11, 2, 21, 0), at(2024, 11, 4, 3, 0) },
        { "last weekend Nov 0000 48h", 2024, at(2024, 11, 23, 0, 0), at(2024, 11, 25, 0, 0) },
        { "3 weekend Mar 1200 24h", 2024, at(2024, 3, 16, 12, 0), at(2024, 3, 17, 12, 0) },
        { "1 Sat May 1300 18h", 2024, at(2024, 5, 4, 13, 0), at(2024, 5, 5, 7, 0) },
        { "last Sat Nov 1800 12h", 2024, at(2024, 11, 30, 18, 0), at(2024, 12, 1, 6, 0) },
        { "2 sun jan 0900 3h", 2025, at(2025, 1, 12, 9, 0), at(2025, 1, 12, 12, 0) },
    };
    for (const auto& c : cases) {
        const std::optional<ContestPeriod> p = ContestPeriod::parse(QString::fromLatin1(c.text));
        // Both results are optionals that are read right after, so a failed parse or a year
        // without such a day has to end the test here.
        ASSERT_TRUE(p) << c.text;
        const std::optional<ContestPeriod::Span> span = p->in(c.year);
        ASSERT_TRUE(span) << c.text;
        EXPECT_EQ(span->begin, c.begin) << c.text << " " << c.year;
        EXPECT_EQ(span->end, c.end) << c.text;
    }
    // February 2026 begins on a Sunday: it has three full weekends.
    EXPECT_FALSE(ContestPeriod::parse(u"4 weekend Feb 0000 24h")->in(2026));
    // February 2025 begins on a Saturday, so its weekends start on the 1st, 8th, 15th and 22nd and
    // the fourth exists. A text can thus parse and still have no date in some years; callers of
    // in() must expect an empty result.
    EXPECT_TRUE(ContestPeriod::parse(u"4 weekend Feb 0000 24h")->in(2025));
    // text() gives one fixed spelling, whatever case was typed.
    EXPECT_EQ(ContestPeriod::parse(u"LAST Weekend mar 0000 48H")->text(),
        QStringLiteral("last weekend Mar 0000 48h"));
}

TEST(ContestPeriod, RefusesWhatDoesNotRead)
{
    // The refused texts cover each part in turn: a missing or extra word, an ordinal outside the
    // range or spelled out, hour 24, minute 60, a time of three digits, a length without "h", of
    // zero or with a sign, and a weekday written in full.
    for (const char* text : { "", "last weekend Mar 0000", "5 weekend Mar 0000 48h",
             "0 Sat Mar 0000 48h", "first Sat Mar 0000 48h", "1 Sat Mar 2400 12h",
             "1 Sat Mar 1260 12h", "1 Sat Mar 120 12h", "1 Sat Mar 1200 12", "1 Sat Mar 1200 0h",
             "1 Sat Mar 1200 +5h", "1 Saturday Mar 1200 5h", "1 Sat Mar 1200 5h extra" })
        EXPECT_FALSE(ContestPeriod::parse(QString::fromLatin1(text))) << text;
}

TEST(CabrilloRules, EveryShippedTemplateReads)
{
    const QDir folder(QStringLiteral(SCRIBLOG_SOURCE_DATA "/Cabrillo"));
    int described = 0;
    // Each file must read, with or without a contest section. The name is added to the messages
    // because one test covers the whole folder.
    for (const QString& name : folder.entryList(QDir::Files)) {
        const CabrilloTemplate t
            = CabrilloTemplate::load(folder.filePath(name), CodePage("windows-1251"));
        EXPECT_NO_THROW(t.columns()) << name.toStdString();
        EXPECT_NO_THROW(t.rules()) << name.toStdString();
        // A template of fields alone has no contest id, title or period to check, so it is done
        // once it reads.
        if (!t.rules().described())
            continue;
        ++described;
        EXPECT_FALSE(t.rules().contestId().isEmpty()) << name.toStdString();
        EXPECT_FALSE(t.rules().title().isEmpty()) << name.toStdString();
        EXPECT_TRUE(t.rules().isRequired("CONTEST")) << name.toStdString();
        // Every contest names its period for some mode, so a check can find the QSOs outside.
        bool period = false;
        // The empty mode asks for the plain Period key, the others for their own, so a contest
        // that gives its period for just one of these modes still passes.
        for (const QString mode : { "", "CW", "PH", "RY" })
            period = period || !t.rules().periods(2024, mode).empty();
        EXPECT_TRUE(period) << name.toStdString();
    }
    // A folder that is missing or empty gives no names, and the loop would then check nothing;
    // this minimum makes that fail. It has to be lowered if described templates are removed below
    // it.
    EXPECT_GE(described, 14);
}

} // namespace
