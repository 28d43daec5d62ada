/*
 * Tests the generated map page by running it in a real browser. renderedDom() writes the page for
 * a log to a temporary folder, lets headless Chromium execute its scripts and returns the
 * resulting DOM as text, which the tests search with regular expressions. Errors come back through
 * the failure argument, so a test checks that before it looks at the DOM. The fixture skips the
 * tests where Chromium is not installed.
 */
#include "ExportTestSupport.h"
#include "MapPage.h"
#include "QsoSource.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::record;

QsoRecord contact(const char* call, const char* locator, const char* mode)
{
    return record({ { Field::Call, call }, { Field::GridSquare, locator }, { Field::Mode, mode } });
}

// The page as a browser builds it: headless Chromium loads the file and prints its DOM once
// the page's scripts have run.
QString renderedDom(const std::vector<QsoRecord>& log, QString& failure)
{
    const QString html
        = MapPage::html("UA3ABC", "KO85TS", SpanQsoSource(log), MapPage::Leaflet::load());
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    // Holds both the page and the browser profile, and removes them when the function returns.
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("map.html"));
    QFile f(page);
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0) {
        failure = QStringLiteral("cannot write the page");
        return {};
    }
    // Closing flushes the buffered text to disk before the browser reads the file.
    f.close();
    QProcess browser;
    // A profile of its own keeps this run apart from any Chromium session of the user.
    browser.start(chromium,
        { "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--no-first-run",
            "--user-data-dir=" + dir.filePath(QStringLiteral("profile")), "--dump-dom",
            QUrl::fromLocalFile(page).toString() });
    if (!browser.waitForFinished(180000)) {
        // After the kill, wait for the process to end, so that it is gone before its profile
        // folder is deleted.
        browser.kill();
        browser.waitForFinished();
        failure = QStringLiteral("chromium did not finish");
        return {};
    }
    if (browser.exitCode() != 0)
        failure = QString::fromLocal8Bit(browser.readAllStandardError());
    return QString::fromUtf8(browser.readAllStandardOutput());
}

class MapPageInBrowser : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so renderedDom() can count on
        // finding the program.
        if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
            GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
    }
};

TEST_F(MapPageInBrowser, OneMarkerPerQsoWithAUsableLocator)
{
    // Five of the seven locators are usable, the lower-case jo62qm among them; one is empty and
    // KO85 is too short. Two calls hold markup that must stay text.
    const std::vector<QsoRecord> log {
        contact("UA1AAA", "KO59CW", "CW"),
        contact("</script><script>document.title='broken'</script>", "KO91AB", "SSB"),
        contact("DL1ABC", "jo62qm", "cw"),
        contact("NOLOC", "", "FM"),
        contact("SHORT", "KO85", "CW"),
        contact("JA1XYZ", "PM95VQ", "PSK31"),
        contact("K1<b>X</b>", "FN42AA", "RTTY"),
    };
    QString failure;
    const QString dom = renderedDom(log, failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_FALSE(dom.isEmpty());

    // Matches inside a class attribute, so the same name elsewhere in a script or style sheet is
    // not counted.
    const auto count = [&](const QString& className) {
        return dom.count(QRegularExpression("class=\"[^\"]*\\b" + className + "\\b"));
    };
    EXPECT_EQ(count("qso-marker"), 5);
    EXPECT_EQ(count("qso-line"), 5);
    EXPECT_EQ(count("station-marker"), 1);
    EXPECT_EQ(count("station-square"), 1);
    // Fields run from A to R in both directions, 18 by 18; 19 lines each way enclose them.
    EXPECT_EQ(count("field-label"), 18 * 18);
    EXPECT_EQ(count("grid-line"), 19 + 19); // field lines only at this zoom

    // The page's script ran to its end, and nothing in the log ran as script.
    EXPECT_TRUE(dom.contains("<title>Scriblog map - UA3ABC</title>"))
        << dom.left(400).toStdString();
    EXPECT_TRUE(dom.contains("7 QSOs, 5 on the map"));

    // The two QSOs without a usable locator are listed beside the map, as text.
    const QRegularExpression list(
        "<ol id=\"unplaced\">(.*)</ol>", QRegularExpression::DotMatchesEverythingOption);
    // If the list is absent, the capture is empty and the count below fails.
    const QString items = list.match(dom).captured(1);
    EXPECT_EQ(items.count("<li>"), 2);
    EXPECT_TRUE(items.contains("#4 NOLOC FM"));
    EXPECT_TRUE(items.contains("#5 SHORT (KO85) CW"));
    EXPECT_FALSE(dom.contains("<b>X</b>"));
}

TEST_F(MapPageInBrowser, SquaresAndTheirNamesShowAroundALocalLog)
{
    // Three neighbouring squares keep the view small enough for square names to be drawn, unlike
    // the worldwide log above.
    const std::vector<QsoRecord> log {
        contact("UA3AAA", "KO85UT", "CW"),
        contact("UA3BBB", "KO86AA", "SSB"),
        contact("UA3CCC", "KO95AA", "FM"),
    };
    QString failure;
    const QString dom = renderedDom(log, failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    EXPECT_EQ(dom.count(QRegularExpression("class=\"[^\"]*\\bqso-marker\\b")), 3);
    // Captures the text right after the tag only if it is two letters from A to R and two digits.
    const QRegularExpression squareLabel(
        "class=\"[^\"]*square-label[^\"]*\"[^>]*>([A-R]{2}[0-9]{2})<");
    QStringList names;
    for (const auto& m : squareLabel.globalMatch(dom))
        names << m.captured(1);
    EXPECT_TRUE(names.contains("KO85")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("KO95")) << names.join(' ').toStdString();
}

} // namespace
