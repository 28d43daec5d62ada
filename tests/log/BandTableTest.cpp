/*
 * Checks that the band labels offered for picking are a part of the known ones in the same order,
 * and that a lookup matches a label exactly or gives null.
 */
#include "BandTable.h"
#include "QsoFields.h"

#include <gtest/gtest.h>

TEST(BandTable, GridOffersThirteenOfTheKnownLabelsInOrder)
{
    EXPECT_EQ(QsoFields::bandPickList(),
        QStringList(
            { "1.8", "3.5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "430", "1300" }));
    const QStringList known = QsoFields::knownBands();
    ASSERT_EQ(known.size(), 29);
    EXPECT_EQ(known.front(), QStringLiteral("0.136"));
    EXPECT_EQ(known.back(), QStringLiteral("241000"));
    // Starting at -1 lets an offered label stand at index 0. A label missing from the known list
    // gives -1 from indexOf, which is not above last, so the check fails.
    qsizetype last = -1;
    for (const QString& offered : QsoFields::bandPickList()) {
        const qsizetype at = known.indexOf(offered);
        EXPECT_GT(at, last) << offered.toStdString();
        last = at;
    }
}

TEST(BandTable, FindsLabelsCharacterForCharacter)
{
    ASSERT_NE(BandTable::find(u"1.8"), nullptr);
    EXPECT_STREQ(BandTable::find(u"1.8")->adifName, "160M");
    EXPECT_EQ(BandTable::find(u"1.80"), nullptr);
    EXPECT_EQ(BandTable::find(u" 1.8"), nullptr);
    EXPECT_EQ(BandTable::find(u""), nullptr);
    EXPECT_EQ(BandTable::find(u"433"), nullptr);
}
