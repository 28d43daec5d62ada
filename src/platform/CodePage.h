#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The 8-bit code page in which the log's texts are held and its files are written
// (windows-1251 unless the settings name another one). Texts are measured, cut and
// checked against it: a character it lacks cannot be stored.
class CodePage
{
public:
    static constexpr const char* kDefaultName = "windows-1251";

    explicit CodePage(const QString& name = QString::fromLatin1(kDefaultName));

    QString name() const { return m_name; }
    bool isValid() const { return m_valid; }
    // True for a page that holds every character in exactly one byte and keeps ASCII as it is.
    bool isSingleByte() const { return m_singleByte; }

    // Whether the named code page is such a page. UTF-8, the double-byte Asian pages and the
    // stateful ISO-2022 pages are not: a log written in them would not be one byte per character.
    static bool isSingleByte(const QString& name);

    // Texts and bytes below 0x80 read the same in every page this program takes.
    static bool isAscii(QStringView text);
    static bool isAscii(QByteArrayView bytes);

    QByteArray encode(QStringView text) const;
    QString decode(const QByteArray& bytes) const;

    // True when every character of the text has a byte of its own in the code page.
    bool canEncode(QStringView text) const;
    // The characters of the text that the code page lacks, each once, in order.
    QString unencodable(QStringView text) const;

    // Number of bytes the text takes in the code page.
    qsizetype byteLength(QStringView text) const;
    // The longest prefix of the text that fits in maxBytes bytes of the code page.
    QString truncated(const QString& text, qsizetype maxBytes) const;

    // How many converters the code pages of this process have opened so far: opening one
    // costs far more than converting a character, so a text is converted whole, at once.
    static qint64 convertersOpened();

    // The code page used by the whole program. The object stays the same for the whole run;
    // setSystem changes what it converts to.
    static const CodePage& system();
    static void setSystem(const QString& name);

private:
    // The whole text encoded and decoded again comes back unchanged.
    bool roundTrips(QStringView text) const;

    QString m_name;
    bool m_valid = false;
    bool m_singleByte = false;
};
