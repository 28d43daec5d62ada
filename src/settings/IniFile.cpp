/*
 * Parses INI text into ordered sections of entries, answers lookups through case-folded indexes
 * and turns the result back into bytes. Reading runs from reload through load, which picks the
 * decoding by byte-order mark, to addLine for what is not a section header. The modifying methods
 * end in changed, which writes a settings file at once unless an update is open. Both indexes hold
 * vector positions, so they must be rebuilt after an erase. Output goes through text and encoded
 * to either flush, which catches AppError and reports it, or save, which lets it pass to the
 * caller.
 */
#include "IniFile.h"

#include "AppError.h"
#include "AtomicFileWriter.h"
#include "CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

// A line break inside a name or value would end its line and could make the rest of it read as
// keys or sections of their own; it is written as a blank.
QString oneLine(const QString& text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // The pair is replaced first, so "a\r\nb" becomes "a b" with one blank, not two.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

// One counter for all IniFile objects of the process; reload does not reset it.
qint64 examinedNames = 0;

// The key under which a name is indexed: every character case-folded, as the names compare
// without regard to letter case.
QString folded(const QString& name)
{
    ++examinedNames;
    QString key;
    key.reserve(name.size());
    // Walks code points, not UTF-16 units: a surrogate pair has to be joined before folding, since
    // its halves have no case of their own. "Options" and "OPTIONS" both become "options".
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            key += QChar(QChar::highSurrogate(f));
            key += QChar(QChar::lowSurrogate(f));
        } else {
            key += QChar(static_cast<char16_t>(f));
        }
    }
    return key;
}

// Expects the bytes after the byte-order mark; load has already cut it off.
QString decodeUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

IniFile::IniFile(const QString& path, const QString& seedPath, Dialect dialect)
    : m_path(path)
    , m_seedPath(seedPath)
    , m_dialect(dialect)
{
    reload();
}

// Empties everything before opening the file, so a failed read leaves an empty store rather than
// old values. Changes not yet written are lost. The update depth and the state of the last write
// are left alone.
void IniFile::reload()
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_preamble.clear();
    m_encoding = Encoding::CodePage;
    m_wasRead = false;
    m_dirty = false;
    // The seed stands in only for a file that does not exist; one that exists but cannot be opened
    // does not fall back to it.
    QString source = m_path;
    if (!QFileInfo::exists(source) && !m_seedPath.isEmpty() && QFileInfo::exists(m_seedPath))
        source = m_seedPath;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return; // a missing or unreadable file leaves every value at its initial state
    // Bytes read before an error are discarded, so that a partly read file is not taken for the
    // whole one and written back shortened.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    m_wasRead = true;
    load(bytes);
}

void IniFile::load(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith(kUtf8Bom)) {
        m_encoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    } else if (bytes.startsWith(kUtf16LeBom)) {
        m_encoding = Encoding::Utf16LeBom;
        text = decodeUtf16(bytes.mid(kUtf16LeBom.size()), QStringConverter::Utf16LE);
    } else if (bytes.startsWith(kUtf16BeBom)) {
        m_encoding = Encoding::Utf16BeBom;
        text = decodeUtf16(bytes.mid(kUtf16BeBom.size()), QStringConverter::Utf16BE);
    } else {
        text = CodePage::system().decode(bytes);
    }

    // Points into m_sections, which may move its elements when it grows. That is harmless here
    // because each call of addSection also replaces this pointer.
    Section* current = nullptr;
    qsizetype start = 0;
    // The bound includes text.size(), and a line without a final break moves start to one past it,
    // which ends the loop.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QString raw = text.mid(start, end - start);
        // CR LF ends one line, not two.
        start
            = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        // Without this stop, a language file that ends in a line break would gain one more blank
        // line with each load and save.
        if (end == text.size() && raw.isEmpty())
            break; // nothing after the last line break
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A language file keeps a repeated section where it stands; lookups find the first.
            current = m_dialect == Dialect::Settings ? findSection(name) : nullptr;
            // In a settings file a repeated header continues the first section, so the keys of
            // both end up in one list.
            if (!current)
                current = &addSection(Section { name, {}, raw, {} });
            continue;
        }
        addLine(current, raw, line);
    }
}

void IniFile::addLine(Section* current, const QString& raw, const QString& line)
{
    const bool language = m_dialect == Dialect::Language;
    // Only the first equals sign separates: "a=b=c" is key "a" with value "b=c". A line such as
    // "=5" has an empty key and does not count as one.
    const qsizetype eq = line.indexOf(u'=');
    const QString key = eq < 0 ? QString() : line.left(eq).trimmed();
    const bool isKey = current && !line.startsWith(u';') && !key.isEmpty();
    if (!isKey) {
        // Settings drop what is not a key; a language file keeps it where it stands.
        if (language) {
            if (current)
                current->entries.push_back(Entry { QString(), QString(), raw, false });
            else
                m_preamble.push_back(raw);
        }
        return;
    }
    // The first of two equal keys is the one that counts; a language file keeps the second line.
    if (!language && current->find(key))
        return;
    const QString value = line.mid(eq + 1).trimmed();
    current->entries.push_back(Entry { key, language ? languageValue(value) : value, raw, true });
    // Must follow the push_back, as the index stores the entry's place. For a repeated key of a
    // language file the call changes nothing, and lookups stay with the first.
    current->indexEntry(current->entries.size() - 1);
}

QString IniFile::languageValue(const QString& text)
{
    QString value = text;
    // Only a matching pair is removed, and only one: ""a"" keeps its inner quotation marks, and a
    // lone quotation mark stays because the size is below 2.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    // The length is measured after the quotation marks are gone, so they do not use up any of the
    // limit.
    if (value.size() > kMaxLanguageValue) {
        qsizetype cut = kMaxLanguageValue;
        // A character outside the basic plane is kept whole or not at all.
        if (value[cut - 1].isHighSurrogate())
            --cut;
        value.truncate(cut);
    }
    return value;
}

QString IniFile::quotedForLanguage(const QString& value)
{
    // A value that the reader would change (blanks around it, a pair of quotation marks around
    // it) is written in quotation marks, so that it reads back as it was written.
    const bool enclosed = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front();
    if (enclosed || value != value.trimmed())
        return u'"' + value + u'"';
    return value;
}

// The pointer aims into entries and is good only until an entry is added or removed.
const IniFile::Entry* IniFile::Section::find(const QString& key) const
{
    const auto it = index.constFind(folded(key));
    return it == index.cend() ? nullptr : &entries[*it];
}

IniFile::Entry* IniFile::Section::find(const QString& key)
{
    const auto it = index.constFind(folded(key));
    return it == index.cend() ? nullptr : &entries[*it];
}

void IniFile::Section::indexEntry(std::size_t at)
{
    const QString name = folded(entries[at].key);
    // Keeps the lower place when names are equal, provided entries are indexed from front to back,
    // as reindex does.
    if (!index.contains(name))
        index.insert(name, at);
}

void IniFile::Section::reindex()
{
    index.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].isKey)
            indexEntry(i);
    }
}

// Gives null for an unknown name. The pointer does not survive adding or erasing sections, because
// the vector may move its elements.
IniFile::Section* IniFile::findSection(const QString& name)
{
    const auto it = m_sectionIndex.constFind(folded(name));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    const auto it = m_sectionIndex.constFind(folded(name));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

IniFile::Section& IniFile::addSection(Section section)
{
    // A repeated section of a language file is kept, but lookups find the first.
    const QString name = folded(section.name);
    // The size before the push_back is the place the new section will get, so this must come
    // first.
    if (!m_sectionIndex.contains(name))
        m_sectionIndex.insert(name, m_sections.size());
    m_sections.push_back(std::move(section));
    return m_sections.back();
}

void IniFile::reindexSections()
{
    // Goes from front to back, so the first of several equal names is the one indexed again.
    m_sectionIndex.clear();
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const QString name = folded(m_sections[i].name);
        if (!m_sectionIndex.contains(name))
            m_sectionIndex.insert(name, i);
    }
}

bool IniFile::hasSection(const QString& section) const { return findSection(section) != nullptr; }

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const Section* found = findSection(section);
    return found && found->find(key);
}

// Lists sections in file order; a language file's repeated section appears once for each time it
// stands there.
QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const auto& section : m_sections)
        names << section.name;
    return names;
}

// Looks at the first section of that name only, and lists a key repeated within it each time.
QStringList IniFile::keyNames(const QString& section) const
{
    QStringList names;
    if (const Section* found = findSection(section)) {
        for (const auto& entry : found->entries) {
            if (entry.isKey)
                names << entry.key;
        }
    }
    return names;
}

QString IniFile::readString(
    const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* found = findSection(section);
    if (!found)
        return defaultValue;
    const Entry* entry = found->find(key);
    return entry ? entry->value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    if (!hasKey(section, key))
        return defaultValue;
    bool ok = false;
    // The whole text must be a number that fits an int: "12abc" and "99999999999" both give the
    // default.
    const int value = readString(section, key).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void IniFile::writeString(const QString& sectionName, const QString& keyName, const QString& text)
{
    // Cleaned before the lookup, so that a name with a line break finds the entry it was stored
    // under earlier.
    const QString section = oneLine(sectionName);
    const QString key = oneLine(keyName);
    const QString value = oneLine(text);
    const bool language = m_dialect == Dialect::Language;
    Section* target = findSection(section);
    if (!target) {
        target = &addSection(Section { section, {}, QString(), {} });
        // A new section of a language file ends with a blank line, like a settings file's.
        if (language)
            target->entries.push_back(Entry { QString(), QString(), QStringLiteral(""), false });
    }
    if (Entry* entry = target->find(key)) {
        entry->value = value;
        // A null line marks the entry as changed, so text formats it from key and value instead of
        // repeating the line that was read.
        entry->line = QString();
        changed();
        return;
    }
    if (language) {
        // In a new section the blank line is already there, so the key lands before it and the
        // section still ends with a blank line.
        insertAtSectionEnd(*target, Entry { key, value, QString(), true });
    } else {
        target->entries.push_back(Entry { key, value, QString(), true });
        target->indexEntry(target->entries.size() - 1);
    }
    changed();
}

void IniFile::insertAtSectionEnd(Section& section, Entry entry)
{
    // Steps back over trailing blank lines and stops at a key or a comment. With entries a, b,
    // blank, the new key goes to place 2 and the blank line moves to 3.
    auto at = section.entries.end();
    while (at != section.entries.begin() && !std::prev(at)->isKey
        && std::prev(at)->line.trimmed().isEmpty())
        --at;
    // Only blank lines, which the index does not hold, move up behind the new key.
    const auto place = static_cast<std::size_t>(at - section.entries.begin());
    section.entries.insert(at, std::move(entry));
    section.indexEntry(place);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const QString name = folded(key);
    // The wanted name is folded once outside the predicate. Repeats of the key within the section
    // are deleted too, so a later duplicate cannot come to light.
    deleteKeys(section, [&](const QString& candidate) { return folded(candidate) == name; });
}

void IniFile::deleteKeys(const QString& section, const std::function<bool(const QString&)>& match)
{
    Section* target = findSection(section);
    if (!target)
        return;
    const auto before = target->entries.size();
    std::erase_if(
        target->entries, [&](const Entry& entry) { return entry.isKey && match(entry.key); });
    // Nothing matched, so the index still fits and no write of the file is set off.
    if (target->entries.size() == before)
        return;
    // The erase moved later entries forward; the old index would now lead to wrong entries or past
    // the end.
    target->reindex();
    changed();
}

void IniFile::eraseSection(const QString& section)
{
    const QString name = folded(section);
    const auto before = m_sections.size();
    // Scans all sections rather than using the index, which knows only the first of each name;
    // repeated sections go as well.
    std::erase_if(m_sections, [&](const Section& s) { return folded(s.name) == name; });
    if (m_sections.size() == before)
        return;
    reindexSections();
    changed();
}

void IniFile::eraseSectionsWithPrefix(const QString& prefix)
{
    const auto before = m_sections.size();
    std::erase_if(m_sections, [&](const Section& s) {
        ++examinedNames;
        // A plain text comparison with no separator check: the prefix "Main" also erases
        // "MainWindow".
        return s.name.startsWith(prefix, Qt::CaseInsensitive);
    });
    if (m_sections.size() == before)
        return;
    reindexSections();
    changed();
}

void IniFile::beginUpdate() { ++m_updateDepth; }

void IniFile::endUpdate()
{
    // An endUpdate without a matching beginUpdate is ignored, so the depth cannot fall below 0.
    if (m_updateDepth == 0)
        return;
    // Only the outermost end writes: with depth 2 the first call brings it to 1 and leaves the
    // changes waiting. If nothing changed, the file is not touched.
    if (--m_updateDepth == 0 && m_dirty)
        flush();
}

void IniFile::changed()
{
    m_dirty = true;
    // During an update, or for a language file, the change stays in memory with the dirty flag
    // set.
    if (m_updateDepth == 0 && m_dialect == Dialect::Settings)
        flush();
}

QString IniFile::text() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (m_dialect == Dialect::Settings) {
        // Settings are always formatted afresh, each section followed by a blank line. The entries
        // are all keys here, because addLine drops other lines for this dialect.
        for (const auto& section : m_sections) {
            text += u'[' + section.name + u']' + crlf;
            for (const auto& entry : section.entries)
                text += entry.key + u'=' + entry.value + crlf;
            text += crlf;
        }
        return text;
    }
    for (const auto& line : m_preamble)
        text += line + crlf;
    for (const auto& section : m_sections) {
        // A section made by writeString has a null header line and gets its brackets here; one
        // that was read repeats its header with the original spacing.
        text += (section.headerLine.isNull() ? u'[' + section.name + u']' : section.headerLine)
            + crlf;
        for (const auto& entry : section.entries) {
            // A null line, not an empty one, marks a written value. Lines that are not keys are
            // repeated even when empty, which keeps the blank ones.
            if (!entry.isKey || !entry.line.isNull())
                text += entry.line + crlf;
            else
                text += entry.key + u'=' + quotedForLanguage(entry.value) + crlf;
        }
    }
    return text;
}

qint64 IniFile::namesExamined() { return examinedNames; }

QByteArray IniFile::toBytes() const { return encoded().bytes; }

IniFile::Encoded IniFile::encoded() const
{
    const QString text = this->text();
    switch (m_encoding) {
    case Encoding::Utf8Bom:
        break;
    case Encoding::Utf16LeBom: {
        // The encoder adds no byte-order mark without the WriteBom flag, so the mark is put in
        // front by hand.
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return { kUtf16LeBom + QByteArray(encoder.encode(text)), m_encoding };
    }
    case Encoding::Utf16BeBom: {
        QStringEncoder encoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return { kUtf16BeBom + QByteArray(encoder.encode(text)), m_encoding };
    }
    case Encoding::CodePage: {
        // The whole text at once: what comes back unchanged, the code page holds. A value it
        // lacks would come back as "?": such a file is kept in UTF-8 with a byte-order mark
        // instead, which this reader takes back unchanged.
        const CodePage& page = CodePage::system();
        QByteArray bytes = page.encode(text);
        if (page.decode(bytes) == text)
            return { std::move(bytes), Encoding::CodePage };
        break;
    }
    }
    return { kUtf8Bom + text.toUtf8(), Encoding::Utf8Bom };
}

void IniFile::save()
{
    // Giving up on a read-only file also clears the dirty flag, so isModified turns false while
    // the changed values stay in memory.
    if (fileIsReadOnly()) {
        m_dirty = false;
        return;
    }
    const Encoded out = encoded();
    // When this throws, the next two lines are skipped: the file still counts as modified and
    // keeps its former encoding.
    AtomicFileWriter::writeFile(m_path, out.bytes);
    m_encoding = out.encoding;
    m_dirty = false;
}

bool IniFile::fileIsReadOnly() const
{
    const QFileInfo info(m_path);
    // A file that does not exist yet is not read-only, so the first write can create it.
    if (!info.exists())
        return false;
    // The owner's write bit stands for the read-only attribute; it holds even for root.
    return !(QFile::permissions(m_path) & QFileDevice::WriteOwner);
}

void IniFile::flush()
{
    m_dirty = false;
    if (fileIsReadOnly()) {
        // A read-only settings file keeps its content, silently.
        m_lastWriteFailed = false;
        m_lastWriteError.clear();
        return;
    }
    // Takes the whole text, so values whose write failed earlier reach the disk with the next
    // write that succeeds.
    const Encoded out = encoded();
    try {
        AtomicFileWriter::writeFile(m_path, out.bytes);
    } catch (const AppError& error) {
        // The earlier state is read before it is overwritten, and the handler runs last. It
        // therefore sees the new error text, and a write it makes itself that fails does not call
        // it again.
        const bool first = !m_lastWriteFailed;
        m_lastWriteFailed = true;
        m_lastWriteError = error.reason();
        if (first && m_writeFailed)
            m_writeFailed(error);
        return;
    }
    m_lastWriteFailed = false;
    m_lastWriteError.clear();
    // Taken over only after success. Once a value has forced a code page file into UTF-8, later
    // writes stay in UTF-8 even if that value is removed.
    m_encoding = out.encoding;
}
