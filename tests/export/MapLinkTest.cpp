/*
 * Checks the map service's query text and address that MapLink builds from a station and a log.
 * The query starts with the station's three items and adds three numbered items per record; url()
 * then puts it behind the service's path. Expected strings are written out in full where encoding
 * matters, and some are parsed back with QUrlQuery.
 */
#include "MapLink.h"
#include "ExportTestSupport.h"
#include "QsoSource.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::record;

QsoRecord contact(const char* call, const char* locator, const char* mode)
{
    return record({ { Field::Call, call }, { Field::GridSquare, locator }, { Field::Mode, mode } });
}

TEST(MapLink, EmptyLogHoldsOnlyTheStation)
{
    const std::vector<QsoRecord> log;
    EXPECT_EQ(MapLink::query("UA3ABC", "KO85TS", SpanQsoSource(log)),
        QStringLiteral("cm=UA3ABC&lm=KO85TS&mm=1"));
}

TEST(MapLink, EveryRecordWithItsCallLocatorAndModeCode)
{
    const std::vector<QsoRecord> log {
        contact("A&B", "", "PKT"),
        contact("R3A/P", "KO85TS", "PSK31"),
        contact("UA1AAA", "KO91AB", "cw"),
        contact("UA1BBB", "ko91cd", "CW"),
    };
    const QString q = MapLink::query("UA3ABC/P", "KO85TS", SpanQsoSource(log));
    // Locators go out as logged, empty or lower-case ones included. The mode code depends on case:
    // "CW" gives 2 but "cw" gives 0, the same as PKT and PSK31.
    EXPECT_EQ(q,
        QStringLiteral("cm=UA3ABC%2FP&lm=KO85TS&mm=1&c0=A%26B&l0=&m0=0&c1=R3A%2FP&l1=KO85TS&m1=0"
                       "&c2=UA1AAA&l2=KO91AB&m2=0&c3=UA1BBB&l3=ko91cd&m3=2"));
    // Read back as a browser would: the "&" in the call stays inside its value.
    const QUrlQuery parsed(q);
    // FullyDecoded is needed here, since the default decoding may leave %26 as it is.
    EXPECT_EQ(parsed.queryItemValue("c0", QUrl::FullyDecoded), QStringLiteral("A&B"));
    EXPECT_EQ(parsed.queryItemValue("l0"), QString());
    // An absent item would also read as an empty string, so its presence is checked separately.
    EXPECT_TRUE(parsed.hasQueryItem("l0"));
    EXPECT_EQ(parsed.queryItems().size(), 3 + 4 * 3);
}

TEST(MapLink, ValuesThatWouldChangeTheQueryAreEncoded)
{
    const std::vector<QsoRecord> log { contact("Ж=#1 x", "KO85TS", "SSB") };
    const QString q = MapLink::query("U&lm=X", "", SpanQsoSource(log));
    // The Cyrillic letter becomes its two UTF-8 bytes, and the space becomes %20, not a plus sign.
    EXPECT_EQ(q, QStringLiteral("cm=U%26lm%3DX&lm=&mm=1&c0=%D0%96%3D%231%20x&l0=KO85TS&m0=1"));
    const QUrlQuery parsed(q);
    EXPECT_EQ(parsed.queryItemValue("cm", QUrl::FullyDecoded), QStringLiteral("U&lm=X"));
    EXPECT_EQ(parsed.queryItemValue("c0", QUrl::FullyDecoded), QString::fromUtf8("Ж=#1 x"));
}

TEST(MapLink, CounterRunsFromZeroWithoutLeadingZeros)
{
    std::vector<QsoRecord> log;
    for (int i = 0; i < 11; ++i)
        log.push_back(contact(QStringLiteral("C%1").arg(i).toLatin1().constData(), "KO85TS", "CW"));
    const QString q = MapLink::query("UA3ABC", "KO85TS", SpanQsoSource(log));
    EXPECT_TRUE(q.contains("&c9=C9&l9=KO85TS&m9=2&c10=C10&"));
    EXPECT_FALSE(q.contains("c09"));
    EXPECT_TRUE(q.endsWith("&m10=2"));
}

TEST(MapLink, AddressIsTheServiceWithThePathAndTheQuery)
{
    // The query is already encoded, so url() must not encode it again: %26 may not turn into
    // %2526. A base with or without its final slash gives the same path.
    const QString q = QStringLiteral("cm=A%26B&lm=&mm=1");
    EXPECT_EQ(MapLink::url("https://maps.example.org/", q).toString(QUrl::FullyEncoded),
        QStringLiteral("https://maps.example.org/edi/showprogram.php?cm=A%26B&lm=&mm=1"));
    EXPECT_EQ(MapLink::url("http://maps.example.org", q).toString(QUrl::FullyEncoded),
        QStringLiteral("http://maps.example.org/edi/showprogram.php?cm=A%26B&lm=&mm=1"));
}

} // namespace
