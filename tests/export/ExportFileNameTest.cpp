/*
 * Checks how an export's proposed path is joined from a folder, a station call and an extension,
 * including the cases where the folder or the call is empty.
 */
#include "ExportFileName.h"

#include <gtest/gtest.h>

TEST(ExportFileName, ProposesTheStationCallWithoutSlashes)
{
    EXPECT_EQ(ExportFileName::proposed("/home/op/Documents", "UA3ABC/P", "adi"),
        QStringLiteral("/home/op/Documents/UA3ABC-P.adi"));
    EXPECT_EQ(ExportFileName::proposed("/home/op/Documents/", "DL/UA3ABC/M", "cbr"),
        QStringLiteral("/home/op/Documents/DL-UA3ABC-M.cbr"));
    EXPECT_EQ(ExportFileName::proposed("", "UA3ABC", "edi"), QStringLiteral("UA3ABC.edi"));
    EXPECT_EQ(ExportFileName::proposed("/tmp", "", "edi"), QStringLiteral("/tmp/.edi"));
}
