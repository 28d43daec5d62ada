/*
 * Checks the language dialect of IniFile from both sides: what readString returns for given file
 * bytes, and which bytes save leaves behind. Files are laid out in a temporary folder, opened with
 * Dialect::Language, and compared byte for byte after writing, so line ends, blank lines and
 * encoding count as much as the values. In this dialect writeString changes memory only and save
 * does the writing. A save that fails throws AppError and keeps the changes, while a read-only
 * file is passed over without an error.
 */
#include "AppError.h"
#include "CodePage.h"
#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

// The language-file dialect of the INI reader and writer: values read without their quotation
// marks and cut to 2047 characters, lines a translator wrote kept as they were, new keys at the
// end of their section, new sections at the end of the file.

namespace {

// Stops at the first zero byte, so it suits text in one-byte encodings and UTF-8 but not UTF-16
// content.
QByteArray bytes(const char* text) { return QByteArray(text); }

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// One line of a language file and the value the reader must make of it.
struct ValueCase
{
    // Used as the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* line; // the whole line after "k="
    // In UTF-8, compared with the result of readString.
    const char* expected;
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class LanguageValue : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(LanguageValue, IsReadAsTheDialectSays)
{
    const ValueCase& c = GetParam();
    TempFolder folder;
    folder.put("a.lng", bytes("[S]\r\nk=") + bytes(c.line) + bytes("\r\n"));
    IniFile file(folder.path("a.lng"), QString(), IniFile::Dialect::Language);
    // The default "absent" tells a missing key from an empty value: the case "empty" must give ""
    // and not "absent".
    EXPECT_EQ(file.readString("S", "k", "absent"), text(c.expected));
}

// Blanks are trimmed first, then one pair of equal quotation marks is taken off, and what was
// inside is kept as it is. So  "Call"  with blanks outside gives Call, "  Call  " keeps its inner
// blanks, and ""Call"" loses only the outer pair. A single mark cannot be both the opening and the
// closing one, so it stays.
INSTANTIATE_TEST_SUITE_P(Dialect,
    LanguageValue,
    ::testing::Values(ValueCase { "plain", "Call", "Call" },
        ValueCase { "blanksAround", "   RST rcvd   ", "RST rcvd" },
        ValueCase { "afterFirstEquals", "a=b", "a=b" },
        ValueCase { "doubleQuotes", "\"  Call  \"", "  Call  " },
        ValueCase { "singleQuotes", "'Call'", "Call" },
        ValueCase { "quotesAfterBlanks", "  \"Call\"  ", "Call" },
        ValueCase { "onePairOnly", "\"\"Call\"\"", "\"Call\"" },
        ValueCase { "mixedQuotesKept", "\"Call'", "\"Call'" },
        ValueCase { "openingQuoteOnly", "\"Call", "\"Call" },
        ValueCase { "quoteInside", "Don't", "Don't" },
        ValueCase { "emptyQuotes", "\"\"", "" },
        ValueCase { "loneQuote", "\"", "\"" },
        ValueCase { "empty", "", "" }),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(LanguageFile, AValueLongerThan2047CharactersIsCutAndTheFileKeepsItWhole)
{
    TempFolder folder;
    const QByteArray longValue(3000, 'x');
    const QByteArray file = "[S]\r\nlong=" + longValue + "\r\nnext=after\r\n";
    folder.put("a.lng", file);
    IniFile lng(folder.path("a.lng"), QString(), IniFile::Dialect::Language);
    // The limit applies to the value handed out, 2047 of the 3000 characters, and the rest of the
    // line does not spill into the next key.
    EXPECT_EQ(lng.readString("S", "long"), QString(2047, u'x'));
    EXPECT_EQ(lng.readString("S", "next"), text("after"));
    // Writing another key leaves the long line as the translator wrote it.
    lng.writeString("S", "new", "v");
    lng.save();
    // No blank line is added here: the new key simply follows the last line of a section that was
    // already in the file.
    EXPECT_EQ(folder.take("a.lng"), "[S]\r\nlong=" + longValue + "\r\nnext=after\r\nnew=v\r\n");
}

TEST(LanguageFile, ACutNeverSplitsACharacterOutsideTheBasicPlane)
{
    TempFolder folder;
    // 2046 letters, then U+1F4FB (two UTF-16 units straddling the limit), then more.
    const QString value = QString(2046, u'a') + text("\xF0\x9F\x93\xBB") + QStringLiteral("bbb");
    // The three bytes in front are the UTF-8 byte order mark.
    folder.put("a.lng", QByteArray("\xEF\xBB\xBF[S]\r\nk=") + value.toUtf8() + "\r\n");
    IniFile lng(folder.path("a.lng"), QString(), IniFile::Dialect::Language);
    // The character takes units 2047 and 2048. A cut at 2047 would leave half of it, so the value
    // ends one unit earlier, at 2046.
    EXPECT_EQ(lng.readString("S", "k"), QString(2046, u'a'));
}

TEST(LanguageFile, LookupsIgnoreLetterCaseAndRepeatedNamesFindTheFirst)
{
    TempFolder folder;
    // Both kinds of repetition at once: btnOk twice within a section, and the section itself again
    // under another letter case.
    folder.put("a.lng",
        bytes("[Options]\r\nbtnOk=first\r\nBTNOK=second\r\n[MainWindow]\r\naExit=Exit\r\n"
              "[OPTIONS]\r\nbtnOk=third\r\nleCall=Call\r\n"));
    IniFile lng(folder.path("a.lng"), QString(), IniFile::Dialect::Language);
    EXPECT_EQ(lng.readString("options", "BtnOK"), text("first"));
    EXPECT_FALSE(lng.hasKey("Options", "leCall")); // lives in the repeated section only
    // Listing does not merge repeated names: each is given as it is spelled in the file, though a
    // lookup reaches only the first.
    EXPECT_EQ(lng.sectionNames(), (QStringList { "Options", "MainWindow", "OPTIONS" }));
    EXPECT_EQ(lng.keyNames("Options"), (QStringList { "btnOk", "BTNOK" }));
    // A write follows the same rule as a lookup. It changes the first btnOk of the first section,
    // even though the name given matches the later section exactly, and the key keeps the spelling
    // of the file.
    lng.writeString("OPTIONS", "btnok", "changed");
    lng.save();
    EXPECT_EQ(folder.take("a.lng"),
        bytes("[Options]\r\nbtnOk=changed\r\nBTNOK=second\r\n[MainWindow]\r\naExit=Exit\r\n"
              "[OPTIONS]\r\nbtnOk=third\r\nleCall=Call\r\n"));
}

TEST(LanguageFile, ATranslatorsLinesAreKeptAndNewKeysGoToTheEndOfTheirSection)
{
    TempFolder folder;
    // The lines end in LF alone, while the saved file has CRLF throughout.
    const QByteArray original = bytes("; Scriblog in plain words\n"
                                      "\n"
                                      "  [ MainWindow ]  \n"
                                      "aNewFile =  New log  \n"
                                      "; the grid\n"
                                      "LOG_CALL=\"Call\"\n"
                                      "stray text\n"
                                      "\n"
                                      "\n"
                                      "[Options]\n"
                                      "btnOk=OK\n");
    folder.put("a.lng", original);
    IniFile lng(folder.path("a.lng"), QString(), IniFile::Dialect::Language);
    // Comments, stray text and blank lines are not keys, and the section is found in spite of the
    // blanks around and inside its brackets.
    EXPECT_EQ(lng.keyNames("MainWindow"), (QStringList { "aNewFile", "LOG_CALL" }));
    lng.writeString("MainWindow", "aExit", "Exit");
    lng.writeString("Options", "btnCancel", "Cancel");
    lng.writeString("MsgDlgConfirm", "btnOk", "OK");
    lng.writeString("MsgDlgConfirm", "btnCancel", "Cancel");
    // Replacing a value rebuilds its whole line, so the blanks around the equals sign and the
    // value are lost. Lines that are not written to keep theirs, as LOG_CALL keeps its quotation
    // marks.
    lng.writeString("mainwindow", "aNewFile", "New");
    EXPECT_EQ(folder.take("a.lng"), original); // nothing written before save
    lng.save();
    // The end of a section is after its last line that is not blank: aExit goes below "stray text"
    // and above the two blank lines. The new section follows [Options] directly, and a blank line
    // is put after it.
    EXPECT_EQ(folder.take("a.lng"),
        bytes("; Scriblog in plain words\r\n"
              "\r\n"
              "  [ MainWindow ]  \r\n"
              "aNewFile=New\r\n"
              "; the grid\r\n"
              "LOG_CALL=\"Call\"\r\n"
              "stray text\r\n"
              "aExit=Exit\r\n"
              "\r\n"
              "\r\n"
              "[Options]\r\n"
              "btnOk=OK\r\n"
              "btnCancel=Cancel\r\n"
              "[MsgDlgConfirm]\r\n"
              "btnOk=OK\r\n"
              "btnCancel=Cancel\r\n"
              "\r\n"));
    // A save that succeeds clears the modified flag.
    EXPECT_FALSE(lng.isModified());
}

TEST(LanguageFile, AValueTheReaderWouldChangeIsWrittenInQuotationMarks)
{
    // The reader trims blanks and takes off one pair of quotation marks, so values that begin or
    // end with a blank, or are wholly enclosed in a pair, need an extra pair. The last three do
    // not: a lone mark, marks in the middle and an apostrophe are read back unchanged.
    const QStringList values { " leading", "trailing ", "\"quoted\"", "'single'", "'", "a \"b\" c",
        "Don't" };
    TempFolder folder;
    IniFile lng(folder.path("a.lng"), QString(), IniFile::Dialect::Language);
    for (int i = 0; i < values.size(); ++i)
        lng.writeString("S", QStringLiteral("k%1").arg(i), values[i]);
    lng.save();
    EXPECT_EQ(folder.take("a.lng"),
        bytes("[S]\r\nk0=\" leading\"\r\nk1=\"trailing \"\r\nk2=\"\"quoted\"\"\r\n"
              "k3=\"'single'\"\r\nk4='\r\nk5=a \"b\" c\r\nk6=Don't\r\n\r\n"));
    // A second object has to read the file itself, so the values cannot come from the memory of
    // the first.
    IniFile again(folder.path("a.lng"), QString(), IniFile::Dialect::Language);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.readString("S", QStringLiteral("k%1").arg(i)), values[i]);
}

TEST(LanguageFile, ANewFileIsWrittenInTheProgramsCodePage)
{
    TempFolder folder;
    IniFile lng(folder.path("new.lng"), QString(), IniFile::Dialect::Language);
    EXPECT_FALSE(lng.wasRead());
    lng.writeString("Options", "leCall", text("Позывной"));
    lng.writeString("Options", "btnOk", "OK");
    lng.save();
    // The file is in Windows-1251 without a byte order mark: the eight letters take eight bytes,
    // beginning with CF for П.
    EXPECT_EQ(folder.take("new.lng"),
        bytes("[Options]\r\nleCall=\xCF\xEE\xE7\xFB\xE2\xED\xEE\xE9\r\nbtnOk=OK\r\n\r\n"));
}

TEST(LanguageFile, AUtf16FileIsReadAndWrittenInUtf16)
{
    // The encoder writes no byte order mark by default, so FF FE is put in front by hand. The same
    // helper builds the input and the expected output.
    auto utf16 = [](const QString& content) {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(content));
    };
    TempFolder folder;
    folder.put(
        "a.lng", utf16(text("[Language]\r\nLanguage=日本語\r\n[MainWindow]\r\naExit=終了\r\n")));
    IniFile lng(folder.path("a.lng"), QString(), IniFile::Dialect::Language);
    EXPECT_EQ(lng.encoding(), IniFile::Encoding::Utf16LeBom);
    EXPECT_EQ(lng.readString("Language", "Language"), text("日本語"));
    EXPECT_EQ(lng.readString("MainWindow", "aExit"), text("終了"));
    lng.writeString("MainWindow", "aNewFile", text("新規"));
    lng.save();
    // The added key is in UTF-16 too, and the mark appears once, at the start.
    EXPECT_EQ(folder.take("a.lng"),
        utf16(text("[Language]\r\nLanguage=日本語\r\n[MainWindow]\r\naExit=終了\r\n"
                   "aNewFile=新規\r\n")));
}

TEST(LanguageFile, AFileReadFromTheProgramFolderIsWrittenToTheUsersFolder)
{
    TempFolder folder;
    folder.put("Scriblog.lng", bytes("[Options]\r\nbtnOk=OK\r\n"));
    // The first path is where saving goes. The second is read instead when the first does not
    // exist.
    IniFile lng(
        folder.path("user/Scriblog.lng"), folder.path("Scriblog.lng"), IniFile::Dialect::Language);
    EXPECT_TRUE(lng.wasRead());
    lng.writeString("Options", "btnCancel", "Cancel");
    lng.save();
    // The user's copy holds the lines of the program's file as well as the new key, and save makes
    // the missing folder "user".
    EXPECT_EQ(
        folder.take("user/Scriblog.lng"), bytes("[Options]\r\nbtnOk=OK\r\nbtnCancel=Cancel\r\n"));
    EXPECT_EQ(folder.take("Scriblog.lng"), bytes("[Options]\r\nbtnOk=OK\r\n"));
}

TEST(LanguageFile, AWriteThatFailsThrowsAndLeavesTheValuesInMemory)
{
    TempFolder folder;
    folder.put("plainfile", bytes("not a folder"));
    // "plainfile" is a file, so no folder of that name can be made and the save must fail.
    IniFile lng(folder.path("plainfile/Scriblog.lng"), QString(), IniFile::Dialect::Language);
    lng.writeString("Options", "btnOk", "OK");
    try {
        lng.save();
        // Reached only if save returns normally, which would hide the failure from the caller.
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.file().endsWith("Scriblog.lng")) << error.file().toStdString();
        EXPECT_FALSE(error.reason().isEmpty());
    }
    // The flag stays set after a failure, so the object still knows it has unsaved values.
    EXPECT_TRUE(lng.isModified());
    EXPECT_EQ(lng.readString("Options", "btnOk"), text("OK"));
}

TEST(LanguageFile, AReadOnlyFileIsLeftAsItIs)
{
    TempFolder folder;
    folder.put("a.lng", bytes("[S]\r\nk=old\r\n"));
    QFile::setPermissions(folder.path("a.lng"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    IniFile lng(folder.path("a.lng"), QString(), IniFile::Dialect::Language);
    lng.writeString("S", "j", "new");
    // Unlike a failed write, a read-only file is no error for the caller: save returns, the file
    // stays the same and the new value lives in memory only.
    EXPECT_NO_THROW(lng.save());
    QFile::setPermissions(folder.path("a.lng"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(folder.take("a.lng"), bytes("[S]\r\nk=old\r\n"));
    EXPECT_EQ(lng.readString("S", "j"), text("new"));
}

} // namespace
