#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class AppError;

// An INI file held in memory: the program's settings file or a language file. Section and key
// names compare without regard to letter case and are found through an index, so that a file of
// many keys reads in linear time.
//
// Settings: the file is read once; every write rewrites the whole file at once (through a
// temporary file that is renamed over it), unless a batch is open, in which case the file is
// written when the outermost batch ends. Sections and keys keep the order of their first write;
// comments and lines that are not keys are dropped.
//
// Language: a file a translator edits by hand. Every line that is not changed is written back as
// it was (comments, blank lines, repeated keys and sections); a value is read without one pair of
// enclosing quotation marks and cut to kMaxLanguageValue characters; a new key goes after the last
// line of its section that is not blank, a new section at the end of the file. Nothing is written
// until save().
class IniFile
{
public:
    enum class Encoding { CodePage, Utf8Bom, Utf16LeBom, Utf16BeBom };
    enum class Dialect { Settings, Language };

    static constexpr qsizetype kMaxLanguageValue = 2047;

    // Reads the file at path. When it does not exist and seedPath names a file that does, that
    // file is read instead (the read-only copy beside an installed program); writes always go
    // to path.
    explicit IniFile(const QString& path,
        const QString& seedPath = QString(),
        Dialect dialect = Dialect::Settings);

    QString path() const { return m_path; }
    Encoding encoding() const { return m_encoding; }
    Dialect dialect() const { return m_dialect; }
    // True when the last read found the file (or its seed) and read it whole.
    bool wasRead() const { return m_wasRead; }
    // True when values changed since the file was last read or written.
    bool isModified() const { return m_dirty; }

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
    // Deletes every key of the section for which match is true, in one pass.
    void deleteKeys(const QString& section, const std::function<bool(const QString&)>& match);
    void eraseSection(const QString& section);
    // Erases every section whose name starts with the prefix (letter case ignored).
    void eraseSectionsWithPrefix(const QString& prefix);

    // Writes are collected until the outermost endUpdate, which writes the file once.
    void beginUpdate();
    void endUpdate();

    // How many times the INI files of this process have looked at a section or key name so far,
    // to find, add or delete one: once per name, never once per pair of names.
    static qint64 namesExamined();

    // The bytes the file holds after the next write.
    QByteArray toBytes() const;

    // Writes the file now through the atomic writer; throws AppError when it cannot be written.
    // A file whose owner may not write it is left alone, as the settings file is.
    void save();

    // True when the last attempt to write the file failed; the values stay in memory.
    bool lastWriteFailed() const { return m_lastWriteFailed; }
    QString lastWriteError() const { return m_lastWriteError; }
    // Told of a failed write of the settings file once per run of failures: the first write that
    // fails after a write that succeeded (or after the start), not every value written while it
    // still fails.
    void setWriteFailedHandler(std::function<void(const AppError&)> handler)
    {
        m_writeFailed = std::move(handler);
    }
    // Hands the failed writes to a handler for as long as it lives.
    class WriteFailureReport
    {
    public:
        WriteFailureReport(IniFile& file, std::function<void(const AppError&)> handler)
            : m_file(file)
        {
            m_file.setWriteFailedHandler(std::move(handler));
        }
        ~WriteFailureReport() { m_file.setWriteFailedHandler(nullptr); }
        WriteFailureReport(const WriteFailureReport&) = delete;
        WriteFailureReport& operator=(const WriteFailureReport&) = delete;

    private:
        IniFile& m_file;
    };

private:
    // A language file keeps every line as it was read (line); a line that is not a key
    // (a comment, a blank line, a stray text) is kept with isKey false. A value that was
    // written has no line of its own and is formatted when the file is written.
    struct Entry
    {
        QString key;
        QString value;
        QString line;
        bool isKey = true;
    };
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
        QString headerLine;
        // Case-folded key name to the place of its first key line in entries.
        QHash<QString, std::size_t> index;

        const Entry* find(const QString& key) const;
        Entry* find(const QString& key);
        // Indexes the key entry at place `at`, unless an earlier line has the same key.
        void indexEntry(std::size_t at);
        void reindex();
    };
    struct Encoded
    {
        QByteArray bytes;
        Encoding encoding;
    };

    void load(const QByteArray& bytes);
    void addLine(Section* current, const QString& raw, const QString& line);
    static QString languageValue(const QString& text);
    static QString quotedForLanguage(const QString& value);
    static void insertAtSectionEnd(Section& section, Entry entry);
    QString text() const;
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    Section& addSection(Section section);
    void reindexSections();
    void changed();
    // The file's bytes and the encoding they are in: a file in the code page that holds a value
    // the code page lacks is kept in UTF-8 with a byte-order mark instead.
    Encoded encoded() const;
    void flush();
    bool fileIsReadOnly() const;

    QString m_path;
    QString m_seedPath;
    Dialect m_dialect;
    Encoding m_encoding = Encoding::CodePage;
    // Lines of a language file before its first section.
    std::vector<QString> m_preamble;
    std::vector<Section> m_sections;
    // Case-folded section name to the place of its first section in m_sections.
    QHash<QString, std::size_t> m_sectionIndex;
    std::function<void(const AppError&)> m_writeFailed;
    int m_updateDepth = 0;
    bool m_dirty = false;
    bool m_wasRead = false;
    bool m_lastWriteFailed = false;
    QString m_lastWriteError;
};
