#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The program's settings file, held in memory. It is read once; every write rewrites the whole
// file at once (through a temporary file that is renamed over it), unless a batch is open, in
// which case the file is written when the outermost batch ends. Section and key names compare
// without regard to letter case; sections and keys keep the order of their first write.
class IniFile
{
public:
    enum class Encoding { CodePage, Utf8Bom, Utf16LeBom, Utf16BeBom };

    // Reads the file at path. When it does not exist and seedPath names a file that does, that
    // file is read instead (the read-only copy beside an installed program); writes always go
    // to path.
    explicit IniFile(const QString& path, const QString& seedPath = QString());

    QString path() const { return m_path; }
    Encoding encoding() const { return m_encoding; }

    // Reads the file again, dropping what is in memory (used after the code page changed).
    void reload();

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sectionNames() const;
    QStringList keyNames(const QString& section) const;

    QString readString(
        const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // A value that is absent or not a decimal integer gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);
    // Erases every section whose name starts with the prefix (letter case ignored).
    void eraseSectionsWithPrefix(const QString& prefix);

    // Writes are collected until the outermost endUpdate, which writes the file once.
    void beginUpdate();
    void endUpdate();

    // The bytes the file holds after the next write.
    QByteArray toBytes() const;

    // True when the last attempt to write the file failed; the values stay in memory.
    bool lastWriteFailed() const { return m_lastWriteFailed; }
    QString lastWriteError() const { return m_lastWriteError; }

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
    };

    void load(const QByteArray& bytes);
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    static const Entry* findEntry(const Section& section, const QString& key);
    void changed();
    Encoding effectiveEncoding() const;
    void flush();
    bool fileIsReadOnly() const;

    QString m_path;
    QString m_seedPath;
    Encoding m_encoding = Encoding::CodePage;
    std::vector<Section> m_sections;
    int m_updateDepth = 0;
    bool m_dirty = false;
    bool m_lastWriteFailed = false;
    QString m_lastWriteError;
};
