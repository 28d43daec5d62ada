/*
 * Checks the map page's JSON data, the HTML built around it and the loading of the Leaflet files.
 * The first three tests share one log of four awkward records, so their expected values hang on
 * its order: an index in qsos is the index in hostileLog(). The last test needs no log and works
 * on a temporary folder.
 */
#include "MapPage.h"
#include "AppError.h"
#include "ExportTestSupport.h"
#include "QsoSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::record;

// Holds the closing tag twice, so copying it unescaped into the page would raise the count of
// three that the page test expects to five.
const char* kBreakOut = "</script><script>document.title='broken'</script>";

// One record for each locator case: six characters, empty, six in lower case, and four. Only the
// six-character ones are expected to be usable.
std::vector<QsoRecord> hostileLog()
{
    return {
        record(
            { { Field::Call, kBreakOut }, { Field::GridSquare, "KO91AB" }, { Field::Mode, "CW" } }),
        record({ { Field::Call, "A&B<i>" }, { Field::GridSquare, "" }, { Field::Mode, "SSB" } }),
        record({ { Field::Call, "LS\u2028PS\u2029" }, { Field::GridSquare, "ko50ab" } }),
        record({ { Field::Call, "SHORT" }, { Field::GridSquare, "KO85" }, { Field::Mode, "FM" } }),
    };
}

TEST(MapPage, LogValuesInTheDataCannotEndTheScriptElement)
{
    const std::vector<QsoRecord> log = hostileLog();
    const QByteArray json = MapPage::jsonData("UA3ABC", "KO85TS", SpanQsoSource(log));
    // The last two are the UTF-8 bytes of U+2028 and U+2029, which older JavaScript takes for line
    // ends inside a string.
    for (const char* unsafe : { "<", ">", "&", "\xE2\x80\xA8", "\xE2\x80\xA9" })
        EXPECT_FALSE(json.contains(unsafe)) << unsafe;

    // The data still reads back to the log's own values.
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(json, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonArray qsos = root["qsos"].toArray();
    ASSERT_EQ(qsos.size(), 4);
    EXPECT_EQ(qsos[0]["call"].toString(), QString::fromUtf8(kBreakOut));
    EXPECT_EQ(qsos[1]["call"].toString(), QStringLiteral("A&B<i>"));
    EXPECT_EQ(qsos[2]["call"].toString(), QString::fromUtf8("LS\u2028PS\u2029"));
    EXPECT_EQ(root["station"]["call"].toString(), QStringLiteral("UA3ABC"));
}

TEST(MapPage, QsosArePlacedAtTheirSubsquareCentreWithTheirDistance)
{
    const std::vector<QsoRecord> log = hostileLog();
    const QJsonObject root
        = QJsonDocument::fromJson(MapPage::jsonData("UA3ABC", "KO85TS", SpanQsoSource(log)))
              .object();
    const QJsonArray qsos = root["qsos"].toArray();
    EXPECT_TRUE(root["station"]["usable"].toBool());
    EXPECT_TRUE(qsos[0]["usable"].toBool());
    // The tolerance is far below the last digit shown, so the distance must already be rounded to
    // one decimal: 524.31 would fail.
    EXPECT_NEAR(qsos[0]["km"].toDouble(), 524.3, 1e-9);
    EXPECT_FALSE(qsos[1]["usable"].toBool());
    EXPECT_FALSE(qsos[1].toObject().contains("km"));
    // A lower-case locator is placed like its capitals; the original text is kept.
    EXPECT_TRUE(qsos[2]["usable"].toBool());
    EXPECT_EQ(qsos[2]["locator"].toString(), QStringLiteral("ko50ab"));
    // Field O starts at 14 * 10 - 90 = 50 degrees, digit 0 adds none, and b adds 2.5 minutes plus
    // 1.25 to reach the middle: 3.75 / 60 = 0.0625.
    EXPECT_DOUBLE_EQ(qsos[2]["lat"].toDouble(), 50.0625);
    EXPECT_FALSE(qsos[3]["usable"].toBool());
    EXPECT_EQ(qsos[3]["n"].toInt(), 4);

    // Without a usable station locator the QSOs are still placed, with no distance.
    const QJsonArray unplacedStation
        = QJsonDocument::fromJson(MapPage::jsonData("UA3ABC", "", SpanQsoSource(log)))
              .object()["qsos"]
              .toArray();
    EXPECT_TRUE(unplacedStation[0]["usable"].toBool());
    EXPECT_FALSE(unplacedStation[0].toObject().contains("km"));
}

TEST(MapPage, PageHoldsTheDataOnlyInsideItsJsonElement)
{
    const std::vector<QsoRecord> log = hostileLog();
    const MapPage::Leaflet leaflet { "/* leaflet */", "/* css */" };
    const QString page = MapPage::html("UA3ABC", "KO85TS", SpanQsoSource(log), leaflet);
    EXPECT_EQ(page.count(QStringLiteral("</script>")), 3);
    const QString open = QStringLiteral("<script type=\"application/json\" id=\"scriblog-log\">");
    const qsizetype start = page.indexOf(open) + open.size();
    const qsizetype end = page.indexOf(QStringLiteral("</script>"), start);
    // indexOf() gives -1 when the element is missing, which makes start one less than open.size()
    // and stops the test here.
    ASSERT_GT(start, open.size());
    EXPECT_EQ(page.mid(start, end - start).toUtf8(),
        MapPage::jsonData("UA3ABC", "KO85TS", SpanQsoSource(log)));
    EXPECT_TRUE(page.contains(QStringLiteral("/* leaflet */")));
}

TEST(MapPage, LeafletIsReadFromItsFolder)
{
    QTemporaryDir dir;
    try {
        MapPage::Leaflet::load(dir.path());
        ADD_FAILURE() << "no error for an empty folder";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.file().startsWith(dir.path()));
    }
    const auto put = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("leaflet.js", "var L = {};");
    put("leaflet.css", ".leaflet-container {}");
    const MapPage::Leaflet leaflet = MapPage::Leaflet::load(dir.path());
    EXPECT_EQ(leaflet.script, QStringLiteral("var L = {};"));
    // leaflet.js is still in place and loaded without error above, so the throw shows that
    // leaflet.min.js counts when both exist. HTML ignores the case of tag names, so </SCRIPT> ends
    // an element as well.
    put("leaflet.min.js", "var L={};'</SCRIPT>'");
    EXPECT_THROW(MapPage::Leaflet::load(dir.path()), AppError);
}

} // namespace
