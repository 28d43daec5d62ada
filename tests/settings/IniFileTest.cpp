/*
 * Pins the ini dialect, the text encoding and the writing behaviour of IniFile, then how the
 * program's settings and code page are taken from such a file. Most tests put exact bytes into a
 * temporary folder, open them, change something and compare the bytes that result. A write goes to
 * disk at once unless a batch is open, and values stay readable in memory even when the disk can't
 * be written. The code page is shared by the whole process, so tests that change it set it back to
 * windows-1251.
 */
#include "IniFile.h"
#include "AppStorage.h"
#include "CodePage.h"
#include "ProgramSettings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

#include <ostream>

namespace {

// Takes the text up to its first zero byte, so it suits single-byte and UTF-8 content but not
// UTF-16.
QByteArray bytes(const char* text) { return QByteArray(text); }

QString ini(const char* text) { return QString::fromUtf8(text); }

// An expected null pointer means the key must be absent, which differs from "", a key with an
// empty value.
struct ReadCase
{
    const char* file;
    const char* section;
    const char* key;
    const char* expected; // nullptr: absent
};

// Percent-encoding keeps the message on one line: a line break in the file is shown as %0D%0A.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << "[" << c.section << "] " << c.key << " in \""
         << QByteArray(c.file).toPercentEncoding(" []=;").toStdString() << "\"";
}

class IniFileRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(IniFileRead, FindsValueAsTheDialectSays)
{
    const ReadCase& c = GetParam();
    TempFolder folder;
    folder.put("a.ini", bytes(c.file));
    IniFile file(folder.path("a.ini"));
    const QString section = ini(c.section);
    const QString key = ini(c.key);
    // Both calls are checked, because an empty value must count as present: "k=" gives true and
    // "", not the default.
    if (c.expected) {
        EXPECT_TRUE(file.hasKey(section, key));
        EXPECT_EQ(file.readString(section, key, "absent"), ini(c.expected));
    } else {
        EXPECT_FALSE(file.hasKey(section, key));
        EXPECT_EQ(file.readString(section, key, "absent"), QString("absent"));
    }
}

// Names match without regard to case and are trimmed like values, and a line splits at its first
// equals sign, so "k=a=b=c" holds "a=b=c". Of two equal keys the first wins. A section that
// appears twice is one section, so x under the later [s] is found in S. A header without its
// closing bracket opens no section, and keys outside a section can't be found.
INSTANTIATE_TEST_SUITE_P(Dialect,
    IniFileRead,
    ::testing::Values(ReadCase { "[S]\r\nk=v\r\n", "S", "k", "v" },
        ReadCase { "[S]\nk=v\n", "S", "k", "v" },
        ReadCase { "  [ Spaced ]  \r\n  key  =  some value  \r\n", "Spaced", "key", "some value" },
        ReadCase { "[S]\r\nk=a=b=c\r\n", "S", "k", "a=b=c" },
        ReadCase { "[Options]\r\nLECALL_TEXT=UA1ABC\r\n", "options", "leCall_Text", "UA1ABC" },
        ReadCase { "k=before\r\n[S]\r\n", "S", "k", nullptr },
        ReadCase { "[S]\r\n;k=commented\r\n", "S", "k", nullptr },
        ReadCase { "[S]\r\n;k=commented\r\nk=real\r\n", "S", "k", "real" },
        ReadCase { "[S]\r\nk=first\r\nK=second\r\n", "S", "k", "first" },
        ReadCase { "[S]\r\nk=\r\n", "S", "k", "" },
        ReadCase { "[S]\r\njust words\r\nk=v\r\n", "S", "k", "v" },
        ReadCase { "[S]\r\nk=v\r\n[T]\r\nk=w\r\n", "T", "k", "w" },
        ReadCase { "[S]\r\nk=v\r\n[T]\r\n[s]\r\nx=y\r\n", "S", "x", "y" },
        ReadCase { "[S\r\nk=v\r\n", "S", "k", nullptr },
        ReadCase { "[A\\B]\r\nItem0=x\r\n", "a\\b", "item0", "x" }),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        // The names come from the position in the list, so a case put in the middle renumbers
        // those after it.
        return "case" + std::to_string(info.index);
    });

// A name keeps the spelling and place of its first write: writing to "b" adds to [B], and "One"
// replaces the value of "one" where it stands. Spaces around a value are written as given.
TEST(IniFile, WritesSectionsAndKeysInOrderOfFirstWriteWithCrLfAndEmptyLine)
{
    TempFolder folder;
    IniFile file(folder.path("a.ini"));
    file.writeString("B", "one", "1");
    file.writeString("A", "two", " 2 ");
    file.writeString("b", "THREE", "3");
    file.writeString("B", "One", "first again");
    EXPECT_EQ(folder.take("a.ini"),
        bytes("[B]\r\none=first again\r\nTHREE=3\r\n\r\n[A]\r\ntwo= 2 \r\n\r\n"));
}

// A line break becomes a space, and a CR LF pair becomes a single one. The text after it stays
// part of the value, so [Options] here is no header. The lone CR at the end leaves a trailing
// space.
TEST(IniFile, ALineBreakInAValueCannotStartNewKeysOrSections)
{
    TempFolder folder;
    IniFile file(folder.path("a.ini"));
    file.writeString(
        "MainWindow", "msgDateError_Caption", "Bad date\r\n[Options]\ncbSWLMode_Checked=TRUE\r");
    EXPECT_EQ(folder.take("a.ini"),
        bytes("[MainWindow]\r\nmsgDateError_Caption=Bad date [Options] cbSWLMode_Checked=TRUE "
              "\r\n\r\n"));
    // Reading the file again proves it from the other side: the header inside the value isn't seen
    // as a section.
    IniFile again(folder.path("a.ini"));
    EXPECT_EQ(again.sectionNames(), QStringList { "MainWindow" });
}

// Order and spelling of the read names are kept, so writing "A" in "x" changes a in [X], and new
// sections go to the end. The comment line isn't kept by a rewrite, and each section gets its
// closing empty line.
TEST(IniFile, RewriteKeepsTheOrderOfAReadFile)
{
    TempFolder folder;
    folder.put("a.ini", bytes("; comment\r\n[X]\r\na=1\r\nb=2\r\n[Y]\r\nc=3\r\n"));
    IniFile file(folder.path("a.ini"));
    file.writeString("x", "A", "10");
    file.writeString("Z", "d", "4");
    EXPECT_EQ(folder.take("a.ini"),
        bytes("[X]\r\na=10\r\nb=2\r\n\r\n[Y]\r\nc=3\r\n\r\n[Z]\r\nd=4\r\n\r\n"));
}

// No closing or flushing call is needed: the file is complete after each single write.
TEST(IniFile, EveryWriteRewritesTheFileAtOnce)
{
    TempFolder folder;
    IniFile file(folder.path("a.ini"));
    file.writeString("S", "a", "1");
    EXPECT_EQ(folder.take("a.ini"), bytes("[S]\r\na=1\r\n\r\n"));
    file.writeInteger("S", "b", -7);
    EXPECT_EQ(folder.take("a.ini"), bytes("[S]\r\na=1\r\nb=-7\r\n\r\n"));
    // Only the file itself is left in the folder: the temporary file was renamed over it.
    EXPECT_EQ(folder.entries(), QStringList { "a.ini" });
}

// The same steps run once with a write after each and once inside a batch, and must end in the
// same bytes. Batches nest, so each beginUpdate needs its endUpdate, and only the last one writes.
TEST(IniFile, ABatchWritesOnceAtItsEndTheSameFile)
{
    TempFolder folder;
    IniFile plain(folder.path("plain.ini"));
    IniFile batched(folder.path("batched.ini"));
    // Mixes writes with a deleted key and an erased section, so a batch that handled only writes
    // would give a different file.
    auto script = [](IniFile& f) {
        f.writeString("S", "a", "1");
        f.writeString("T", "b", "2");
        f.deleteKey("S", "a");
        f.writeString("S", "c", "3");
        f.eraseSection("T");
    };
    script(plain);
    batched.beginUpdate();
    batched.beginUpdate();
    script(batched);
    batched.endUpdate();
    EXPECT_FALSE(folder.exists("batched.ini")); // the outer batch is still open
    batched.endUpdate();
    EXPECT_EQ(folder.take("batched.ini"), folder.take("plain.ini"));
    EXPECT_EQ(folder.take("batched.ini"), bytes("[S]\r\nc=3\r\n\r\n"));
}

TEST(IniFile, EraseDeleteAndNames)
{
    TempFolder folder;
    folder.put("a.ini",
        bytes("[MainWindow]\r\nk=1\r\n[MainWindow\\TMainWindowdbgLog1]\r\nx=1\r\n"
              "[mainwindow\\tmainwindowdbglog1extra]\r\ny=2\r\n[Options]\r\na=1\r\nb=2\r\n"));
    IniFile file(folder.path("a.ini"));
    EXPECT_EQ(file.sectionNames(),
        (QStringList { "MainWindow", "MainWindow\\TMainWindowdbgLog1",
            "mainwindow\\tmainwindowdbglog1extra", "Options" }));
    EXPECT_EQ(file.keyNames("OPTIONS"), (QStringList { "a", "b" }));
    // The prefix is compared as plain text without case, so the section ending in "extra" goes as
    // well. MainWindow is shorter than the prefix and stays.
    file.eraseSectionsWithPrefix("MainWindow\\TMainWindowdbgLog1");
    EXPECT_EQ(file.sectionNames(), (QStringList { "MainWindow", "Options" }));
    file.deleteKey("Options", "A");
    // Unlike the prefix form, this takes the full name, again in any case.
    file.eraseSection("mainwindow");
    EXPECT_EQ(folder.take("a.ini"), bytes("[Options]\r\nb=2\r\n\r\n"));
}

// The default stands in for a missing key, an empty value, a text and a number too large for an
// integer. The large one isn't cut to the nearest limit.
TEST(IniFile, ReadIntegerFallsBackForNonNumbers)
{
    TempFolder folder;
    folder.put(
        "a.ini", bytes("[S]\r\nn=42\r\nneg=-3\r\nx=x\r\nbig=99999999999999999999\r\ne=\r\n"));
    IniFile file(folder.path("a.ini"));
    EXPECT_EQ(file.readInteger("S", "n", 5), 42);
    EXPECT_EQ(file.readInteger("S", "neg", 5), -3);
    EXPECT_EQ(file.readInteger("S", "x", 5), 5);
    EXPECT_EQ(file.readInteger("S", "big", 5), 5);
    EXPECT_EQ(file.readInteger("S", "e", 5), 5);
    EXPECT_EQ(file.readInteger("S", "missing", 5), 5);
}

// Without a byte order mark a file is read in the system code page, and a write keeps that
// encoding for old and new values alike.
TEST(IniFile, CodePageFileIsReadAndWrittenInWindows1251)
{
    TempFolder folder;
    // "Иван" in windows-1251
    folder.put("a.ini", bytes("[Options]\r\nleName_Text=\xC8\xE2\xE0\xED\r\n"));
    IniFile file(folder.path("a.ini"));
    EXPECT_EQ(file.readString("Options", "leName_Text"), QString::fromUtf8("Иван"));
    file.writeString("Options", "leCity_Text", QString::fromUtf8("Омск"));
    // Mind the escapes when changing such a text: \x takes in all hex digits that follow, so a
    // letter from a to f right after one would become part of it.
    EXPECT_EQ(folder.take("a.ini"),
        bytes("[Options]\r\nleName_Text=\xC8\xE2\xE0\xED\r\nleCity_Text=\xCE\xEC\xF1\xEA\r\n\r\n"));
}

struct BomCase
{
    const char* name;
    QByteArray bom;
    QStringConverter::Encoding encoding;
};

// The mark found on reading decides how the whole file is written later, and is put in front
// again. The text has a character windows-1251 lacks, so falling back to that page would be
// noticed.
TEST(IniFile, AByteOrderMarkSelectsTheEncodingAndIsWrittenBack)
{
    const std::vector<BomCase> cases {
        { "utf8", QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8 },
        { "utf16le", QByteArray("\xFF\xFE"), QStringConverter::Utf16LE },
        { "utf16be", QByteArray("\xFE\xFF"), QStringConverter::Utf16BE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The encoder adds no mark by default, so it is put in front by hand. UTF-16 contains zero
        // bytes, which is why the result is built as a QByteArray and not through bytes().
        auto encode = [&](const QString& text) {
            QStringEncoder encoder(c.encoding);
            return c.bom + QByteArray(encoder.encode(text));
        };
        folder.put("a.ini", encode(QString::fromUtf8("[Options]\r\nleName_Text=Ёжик 草\r\n")));
        IniFile file(folder.path("a.ini"));
        EXPECT_EQ(file.readString("Options", "leName_Text"), QString::fromUtf8("Ёжик 草"));
        file.writeString("Options", "leCall_Text", "UA1ABC");
        EXPECT_EQ(folder.take("a.ini"),
            encode(QString::fromUtf8(
                "[Options]\r\nleName_Text=Ёжик 草\r\nleCall_Text=UA1ABC\r\n\r\n")));
    }
}

// A new file starts in the code page. When a value doesn't fit, the whole file is written as UTF-8
// with its mark, and the mark is what lets the next run read it correctly.
TEST(IniFile, AValueTheCodePageLacksSwitchesTheFileToUtf8InsteadOfLosingIt)
{
    TempFolder folder;
    IniFile file(folder.path("a.ini"));
    file.writeString("Options", "leName_Text", QString::fromUtf8("草"));
    EXPECT_EQ(
        folder.take("a.ini"), bytes("\xEF\xBB\xBF[Options]\r\nleName_Text=\xE8\x8D\x89\r\n\r\n"));
    IniFile again(folder.path("a.ini"));
    EXPECT_EQ(again.readString("Options", "leName_Text"), QString::fromUtf8("草"));
}

// Opening a path whose folders don't exist gives an empty file object and no error. The folders
// are made by the first write, several levels at once.
TEST(IniFile, MissingFolderIsCreatedByTheFirstWrite)
{
    TempFolder folder;
    IniFile file(folder.path("sub/deeper/Scriblog.ini"));
    EXPECT_TRUE(file.sectionNames().isEmpty());
    file.writeString("S", "k", "v");
    EXPECT_FALSE(file.lastWriteFailed());
    EXPECT_EQ(folder.take("sub/deeper/Scriblog.ini"), bytes("[S]\r\nk=v\r\n\r\n"));
}

// Read-only is taken as a wish and not as a failure: the new value lives in memory, no error is
// reported and the file keeps its bytes. Renaming a temporary file over it could succeed on some
// systems, since that needs rights on the folder and not on the file.
TEST(IniFile, ReadOnlyFileIsNeverWritten)
{
    TempFolder folder;
    folder.put("a.ini", bytes("[S]\r\nk=old\r\n"));
    QFile::setPermissions(folder.path("a.ini"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    IniFile file(folder.path("a.ini"));
    file.writeString("S", "k", "new");
    EXPECT_EQ(file.readString("S", "k"), QString("new"));
    EXPECT_FALSE(file.lastWriteFailed());
    // Write permission is given back because Windows won't delete a read-only file.
    QFile::setPermissions(folder.path("a.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(folder.take("a.ini"), bytes("[S]\r\nk=old\r\n"));
}

// A plain file stands where a folder would be needed, so creating the path fails for any user,
// even one whom permissions don't stop.
TEST(IniFile, FailedWriteKeepsValuesInMemoryAndDoesNotCrash)
{
    TempFolder folder;
    folder.put("plainfile", bytes("not a folder"));
    IniFile file(folder.path("plainfile/sub/Scriblog.ini"));
    file.writeString("S", "k", "v");
    EXPECT_TRUE(file.lastWriteFailed());
    EXPECT_FALSE(file.lastWriteError().isEmpty());
    EXPECT_EQ(file.readString("S", "k"), QString("v"));
    EXPECT_EQ(folder.take("plainfile"), bytes("not a folder"));
}

// The seed supplies the first content only. The first write puts all of it, seeded keys included,
// into the user's file, and the seed keeps its bytes.
TEST(IniFile, SeedFileIsReadWhenTheFileItselfIsMissing)
{
    TempFolder folder;
    folder.put("seed.ini", bytes("[S]\r\nk=seeded\r\n"));
    IniFile file(folder.path("user/a.ini"), folder.path("seed.ini"));
    EXPECT_EQ(file.readString("S", "k"), QString("seeded"));
    file.writeString("S", "j", "2");
    EXPECT_EQ(folder.take("user/a.ini"), bytes("[S]\r\nk=seeded\r\nj=2\r\n\r\n"));
    EXPECT_EQ(folder.take("seed.ini"), bytes("[S]\r\nk=seeded\r\n"));
}

// Case is ignored beyond ASCII too. "σας" must match "ΣΑΣ", which takes case folding: lower-casing
// a capital sigma alone doesn't give the final form of the letter.
TEST(IniFile, NamesCompareWithoutCaseThroughTheIndexAlsoOutsideAscii)
{
    TempFolder folder;
    // The mark makes the file UTF-8, as windows-1251 has no Greek letters. Names repeat in other
    // case on purpose: the second section joins the first, and its key with the value 4 is a
    // duplicate that is passed over.
    folder.put("a.ini",
        QString::fromUtf8(
            "[Раздел]\r\nКлюч=1\r\nКЛЮЧ=2\r\nΣΑΣ=3\r\n[РАЗДЕЛ]\r\nключ=4\r\nnew=5\r\n")
            .toUtf8()
            .prepend("\xEF\xBB\xBF"));
    IniFile file(folder.path("a.ini"));
    EXPECT_EQ(file.sectionNames(), QStringList { QString::fromUtf8("Раздел") });
    EXPECT_EQ(file.readString(QString::fromUtf8("раздел"), QString::fromUtf8("кЛюЧ")), "1");
    EXPECT_EQ(file.readString(QString::fromUtf8("РАЗДЕЛ"), QString::fromUtf8("σας")), "3");
    EXPECT_EQ(file.readString(QString::fromUtf8("Раздел"), "NEW"), "5");
    // Changes the first of the equal keys and keeps its spelling, so the list of names below
    // doesn't grow.
    file.writeString(QString::fromUtf8("раздел"), QString::fromUtf8("ключ"), "6");
    EXPECT_EQ(file.keyNames(QString::fromUtf8("Раздел")),
        (QStringList { QString::fromUtf8("Ключ"), QString::fromUtf8("ΣΑΣ"), "new" }));
    EXPECT_EQ(file.readString(QString::fromUtf8("Раздел"), QString::fromUtf8("Ключ")), "6");
}

// Removing an entry moves those behind it, so each removal is followed by a lookup of something
// that stood later. A stale index would give the wrong value or none.
TEST(IniFile, TheIndexFollowsDeletesAndErasedSections)
{
    TempFolder folder;
    folder.put("a.ini", bytes("[A]\r\nk1=1\r\nk2=2\r\nk3=3\r\n[B]\r\nx=1\r\n[C]\r\ny=1\r\n"));
    IniFile file(folder.path("a.ini"));
    file.deleteKey("a", "K1");
    EXPECT_FALSE(file.hasKey("A", "k1"));
    EXPECT_EQ(file.readString("A", "k3"), "3");
    // A deleted key written again is a new one and goes to the end, hence k3 before k1 further
    // down.
    file.writeString("A", "k1", "again");
    file.deleteKeys("A", [](const QString& key) { return key == "k2"; });
    EXPECT_EQ(file.keyNames("A"), (QStringList { "k3", "k1" }));
    EXPECT_EQ(file.readString("A", "K1"), "again");
    file.eraseSection("b");
    EXPECT_EQ(file.readString("C", "y"), "1");
    // B is created anew behind C, which is why the final file has C first.
    file.writeString("B", "x", "2");
    file.eraseSectionsWithPrefix("A");
    EXPECT_EQ(file.readString("C", "y"), "1");
    EXPECT_EQ(file.readString("b", "X"), "2");
    EXPECT_EQ(folder.take("a.ini"), bytes("[C]\r\ny=1\r\n\r\n[B]\r\nx=2\r\n\r\n"));
}

// A file of many distinct keys: each name is looked at a few times, never once for every name
// before it, so reading, finding and writing grow with the number of keys, not with its square.
TEST(IniFile, ReadingFindingAndWritingLookAtEachNameAFewTimes)
{
    // The limits are multiples of the number of keys, so work that grew with its square would pass
    // them, all the more at the larger size.
    for (const int keys : { 1000, 4000 }) {
        SCOPED_TRACE(keys);
        QByteArray content("[Options]\r\n");
        for (int i = 0; i < keys; ++i) {
            // A new section starts every 100 keys, so long key lists and many sections are both
            // covered.
            if (i % 100 == 0)
                content += "[Section" + QByteArray::number(i) + "]\r\n";
            content += "Key" + QByteArray::number(i) + "=v\r\n";
        }
        TempFolder folder;
        folder.put("a.ini", content);
        // Counts the keys plus the headers: 1000 keys give 1000 + 10 + 1 = 1011 lines, and reading
        // may look at 2022 names.
        const int lines = keys + keys / 100 + 1;

        // The counter is shared by all IniFile objects and isn't reset, so only the difference
        // counts.
        qint64 before = IniFile::namesExamined();
        IniFile file(folder.path("a.ini"));
        EXPECT_LE(IniFile::namesExamined() - before, 2 * lines);
        EXPECT_EQ(file.sectionNames().size(), keys / 100 + 1);

        before = IniFile::namesExamined();
        for (int i = 0; i < keys; ++i) {
            // Rounds down to the header the key stands under: key 257 is in section200. The case
            // differs from the file, so the lookup has to ignore it without scanning.
            const QString section = QStringLiteral("section%1").arg(i - i % 100);
            // Stops at the first wrong value instead of reporting thousands.
            ASSERT_EQ(file.readString(section, QStringLiteral("KEY%1").arg(i)), "v");
        }
        EXPECT_LE(IniFile::namesExamined() - before, 4 * keys);

        before = IniFile::namesExamined();
        // Without the batch each of the thousands of writes would rewrite the whole file.
        file.beginUpdate();
        for (int i = 0; i < keys; ++i)
            file.writeString(
                QStringLiteral("New%1").arg(i % 50), QStringLiteral("Key%1").arg(i), "w");
        file.endUpdate();
        EXPECT_LE(IniFile::namesExamined() - before, 4 * keys);
    }
}

// Encoding goes through whole texts: a file of a thousand values of Cyrillic is written with
// as few converters as a file of ten.
TEST(IniFile, AWriteConvertsTheWholeTextAtOnce)
{
    (void)CodePage::system(); // the program's code page is made before any write
    // Returns how many converters the one real write opens. The count starts after the values are
    // set, just before endUpdate.
    auto convertersForOneWrite = [](int values) {
        TempFolder folder;
        IniFile file(folder.path("a.ini"));
        file.beginUpdate();
        for (int i = 0; i < values; ++i)
            file.writeString("Options", QStringLiteral("Key%1").arg(i),
                QString::fromUtf8("Съешь же ещё этих мягких французских булок"));
        const qint64 before = CodePage::convertersOpened();
        file.endUpdate();
        const qint64 opened = CodePage::convertersOpened() - before;
        EXPECT_FALSE(file.lastWriteFailed());
        // Looks for the last key in the encoded file, so a low count can't come from an incomplete
        // write.
        EXPECT_TRUE(folder.take("a.ini").contains(CodePage::system().encode(
            QStringLiteral("Key%1=").arg(values - 1) + QString::fromUtf8("Съешь"))));
        return opened;
    };
    // The small file sets the measure: at most two converters for ten values, and exactly as many
    // for a thousand.
    const qint64 ten = convertersForOneWrite(10);
    EXPECT_LE(ten, 2);
    EXPECT_EQ(convertersForOneWrite(1000), ten);
}

// A key present in the file replaces its default and a missing one takes it, so this short file
// still gives complete settings.
TEST(ProgramSettings, MissingKeysTakeDefaults)
{
    TempFolder folder;
    folder.put("a.ini", bytes("[Program]\r\nMapUrl=https://maps.example.net\r\nAboutUrl=\r\n"));
    IniFile file(folder.path("a.ini"));
    const ProgramSettings settings = ProgramSettings::read(file);
    const ProgramSettings defaults = ProgramSettings::defaults();
    EXPECT_EQ(settings.mapUrl, QString("https://maps.example.net"));
    EXPECT_EQ(settings.aboutUrl, defaults.aboutUrl);
    EXPECT_EQ(settings.codePage, QString("windows-1251"));
    EXPECT_EQ(settings.cabrilloFormatUrl, defaults.cabrilloFormatUrl);
    for (const QString& url :
        { defaults.adifFormatUrl, defaults.cabrilloFormatUrl, defaults.ediFormatUrl })
        EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
    // No public map service is known: the map command draws its own page.
    EXPECT_TRUE(defaults.mapUrl.isEmpty());
    // No maker's page is known: the about item shows the version instead.
    EXPECT_TRUE(defaults.aboutUrl.isEmpty());
}

// The page named in the file applies to that same file: the bytes read as "Иван" only if KOI8-R is
// in effect when the values are decoded.
TEST(AppStorage, CodePageOfTheFileIsPutIntoEffectAndTheFileReadInIt)
{
    TempFolder folder;
    // "Иван" in KOI8-R
    folder.put("Scriblog.ini",
        bytes("[Program]\r\nCodePage=KOI8-R\r\n[Options]\r\nleName_Text=\xE9\xD7\xC1\xCE\r\n"));
    auto file = AppStorage::open(folder.path(), QString());
    EXPECT_EQ(CodePage::system().name(), QString("KOI8-R"));
    EXPECT_EQ(file->readString("Options", "leName_Text"), QString::fromUtf8("Иван"));
    // The page is global, and other tests compare bytes in windows-1251.
    CodePage::setSystem("windows-1251");
}

} // namespace

namespace {

struct CodePageSetting
{
    const char* name;
    const char* setting; // the line in [Program], or "" for none
    const char* inEffect;
    const char* problem; // a part of the message, or "" for none

    friend void PrintTo(const CodePageSetting& c, std::ostream* out) { *out << c.name; }
};

// Puts the page back in TearDown, which GoogleTest runs even when the test body ends early, so one
// failing case can't change the encoding for the next tests.
class AppStorageCodePage : public ::testing::TestWithParam<CodePageSetting>
{
protected:
    void TearDown() override { CodePage::setSystem("windows-1251"); }
};

// Multi-byte pages and unknown names are refused. The file is then read in windows-1251, and the
// message names the value, the section and the page used instead. An accepted page or no setting
// gives no message.
TEST_P(AppStorageCodePage, OnlyATrueSingleBytePageIsPutIntoEffect)
{
    const CodePageSetting& c = GetParam();
    TempFolder folder;
    // "Иван" in windows-1251.
    folder.put("Scriblog.ini",
        QByteArray("[Program]\r\n") + c.setting
            + "\r\n[Options]\r\nleName_Text=\xC8\xE2\xE0\xED\r\n");
    CodePage::setSystem("IBM866"); // whatever was in effect before, the refusal gives windows-1251
    auto file = AppStorage::open(folder.path(), QString());
    EXPECT_EQ(CodePage::system().name().toStdString(), c.inEffect);
    const QString problem = AppStorage::codePageProblem(*file);
    // Tests the first character, so "" in the table means that no message is expected.
    if (*c.problem) {
        EXPECT_TRUE(problem.contains(QString::fromLatin1(c.problem))) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QStringLiteral("[Program]"))) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QStringLiteral("windows-1251"))) << problem.toStdString();
        // The value has to be readable after a refusal, not just the message right.
        EXPECT_EQ(file->readString("Options", "leName_Text"), QString::fromUtf8("Иван"));
    } else {
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
}

// The expected texts are parts of the message. The space after "CodePage=UTF-8 " makes sure the
// value ends there, and the long value must be shown cut, with dots. The names serve as test names
// as they are, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Settings,
    AppStorageCodePage,
    ::testing::Values(
        CodePageSetting { "iso_2022_jp", "CodePage=ISO-2022-JP", "windows-1251",
            "CodePage=ISO-2022-JP in the section [Program] of Scriblog.ini is not a single-byte" },
        CodePageSetting { "utf8", "CodePage=UTF-8", "windows-1251", "CodePage=UTF-8 " },
        CodePageSetting { "shift_jis", "CodePage=Shift_JIS", "windows-1251", "CodePage=Shift_JIS" },
        CodePageSetting { "unknown", "CodePage=no-such-page", "windows-1251",
            "CodePage=no-such-page in the section [Program] of Scriblog.ini is not a code page "
            "the program knows" },
        CodePageSetting { "long_value",
            "CodePage=UTF-8xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "windows-1251",
            "CodePage=UTF-8xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... in" },
        CodePageSetting { "koi8r", "CodePage=KOI8-R", "KOI8-R", "" },
        CodePageSetting { "absent", "", "windows-1251", "" }),
    [](const ::testing::TestParamInfo<CodePageSetting>& info) { return info.param.name; });

} // namespace
