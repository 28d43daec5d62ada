/*
 * Translates the registered forms from a language file and adds the texts the file lacks. Open()
 * runs Read(), which loads the file, writes missing texts, stores it and applies it, then builds
 * the language menus once and marks the current item. A menu click sets a new file name and goes
 * through Open() again. The file name, the loaded m_file and the m_writeAll and m_nameError flags
 * are shared by these steps, so SetFileName() must precede Open(), Read() or Save(), and
 * CheckFile() must run before m_file is used.
 */
#include "TLngINISupp.h"

#include "AppError.h"
#include "IniFile.h"
#include "LanguageFileName.h"
#include "LngComponents.h"
#include "Prompts.h"
#include "TranslatableGrid.h"

#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>

namespace {

const QString kLanguageSection = QStringLiteral("Language");
const QString kError = QStringLiteral("ERROR");

// An empty path matches nothing, not even another empty one. The comparison is made on the cleaned
// path text, so "/app/x/.." equals "/app", but symbolic links are not resolved.
bool sameFolder(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty()
        && QDir::cleanPath(QFileInfo(a).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

bool TLngINISupp::isItemName(const QString& name) { return LanguageFileName::isItemName(name); }

TLngINISupp::TLngINISupp(QWidget* hostForm, Prompts& prompts, const Folders& folders)
    : QObject(hostForm)
    , m_host(hostForm)
    , m_prompts(prompts)
    , m_folders(folders)
{
    setObjectName(QStringLiteral("Lis"));
}

TLngINISupp::~TLngINISupp()
{
    // The language menus belong to the translator, not to the menu they were added to.
    delete m_languageMenu;
    delete m_popupLanguageMenu;
}

void TLngINISupp::addForm(QWidget* form)
{
    if (form && !forms().contains(form))
        m_forms.append(QPointer<QWidget>(form));
}

void TLngINISupp::removeForm(QWidget* form)
{
    // Entries whose form has already been destroyed are dropped in the same pass.
    m_forms.removeIf([form](const QPointer<QWidget>& f) { return f.isNull() || f == form; });
}

QList<QWidget*> TLngINISupp::forms() const
{
    QList<QWidget*> live;
    for (const auto& form : m_forms) {
        if (form)
            live << form.data();
    }
    return live;
}

void TLngINISupp::SetFileName(const QString& path) { m_fileName = path; }

void TLngINISupp::SetMenu(QMenuBar* menu) { m_menu = menu; }

void TLngINISupp::SetPopupMenu(QMenu* menu) { m_popupMenu = menu; }

// With the folders "/app" and "/cfg", "/app/German.lng" becomes "/cfg/German.lng". A path outside
// the program folder comes back unchanged, as does any path when the configuration folder is empty
// or the same folder.
QString TLngINISupp::inConfigFolder(const QString& path) const
{
    const QFileInfo file(path);
    if (sameFolder(file.absolutePath(), m_folders.program) && !m_folders.config.isEmpty()
        && !sameFolder(m_folders.config, m_folders.program))
        return QDir(m_folders.config).filePath(file.fileName());
    return path;
}

QString TLngINISupp::writePath() const { return inConfigFolder(m_fileName); }

// Gives the original file when writing is redirected to the configuration folder, and an empty
// string when the file is written in place.
QString TLngINISupp::seedPath() const
{
    const QString target = writePath();
    return target == m_fileName ? QString() : m_fileName;
}

bool TLngINISupp::Open()
{
    if (!Read())
        return false;
    // The menus are built after the first successful read and kept, so later calls only move the
    // check mark.
    if (m_menu && !m_menuBuilt)
        BuildLanguageMenu();
    if (m_popupMenu && !m_popupMenuBuilt)
        BuildLanguagePopupMenu();
    markCurrentLanguage();
    return true;
}

bool TLngINISupp::Read()
{
    CheckFile();
    if (m_nameError)
        return false;
    // Existing keys win over the texts on the forms. Missing ones are written before ApplyTexts(),
    // which then finds them in the same m_file.
    m_writeAll = false;
    WriteTexts();
    storeFile();
    ApplyTexts();
    return true;
}

// Forgets just the name: the texts already applied stay, and the next Read() or Save() reports an
// error until a name is set.
void TLngINISupp::Close() { m_fileName.clear(); }

bool TLngINISupp::Save()
{
    CheckFile();
    if (m_nameError)
        return false;
    // Replaces the file's texts with the ones now shown, even where keys exist. The host's window
    // title is stored here and not by Read().
    m_writeAll = true;
    WriteTexts();
    WriteIfMissing(m_host->objectName(), QStringLiteral("Caption"), m_host->windowTitle());
    storeFile();
    return true;
}

// Reports through m_nameError, which callers test before going on. An absent file is announced but
// is no error: m_file then exists and gets its texts from WriteTexts().
void TLngINISupp::CheckFile()
{
    if (m_fileName.isEmpty()) {
        m_prompts.message(QString::fromLatin1(kFileNotPreset));
        m_nameError = true;
        return;
    }
    m_nameError = false;
    m_file = std::make_unique<IniFile>(writePath(), seedPath(), IniFile::Dialect::Language);
    if (!m_file->wasRead())
        m_prompts.message(QString::fromLatin1(kFileNotFound));
}

void TLngINISupp::WriteIfMissing(const QString& section, const QString& key, const QString& text)
{
    // An empty text is never written, so it cannot wipe a key that the file already has, even when
    // everything is being written.
    if (!text.isEmpty() && (m_writeAll || !m_file->hasKey(section, key)))
        m_file->writeString(section, key, text);
}

void TLngINISupp::WriteTexts()
{
    for (QWidget* form : forms()) {
        const QString section = form->objectName();
        for (QObject* component : LngComponents::components(form, skipped())) {
            for (const auto& [key, text] : LngComponents::writtenTexts(component))
                WriteIfMissing(section, key, text);
        }
    }
}

void TLngINISupp::storeFile()
{
    if (!m_file->isModified())
        return;
    // The completed file is written once per pass; where that fails the user is told, and the
    // texts are still applied from memory.
    try {
        m_file->save();
    } catch (const AppError& error) {
        m_prompts.error(formatAppError(error));
    }
}

void TLngINISupp::ApplyTexts()
{
    m_charset = m_file->readString(kLanguageSection, QStringLiteral("Charset"), kError);
    const QStringList sections = m_file->sectionNames();
    bool anyKey = false;
    for (const QString& section : sections)
        anyKey = anyKey || !m_file->keyNames(section).isEmpty();
    if (!anyKey)
        return; // a file without keys leaves every text as it is, window titles included

    for (QWidget* form : forms()) {
        // The host form keeps the title it has.
        if (form != m_host)
            form->setWindowTitle(m_file->readString(form->objectName(), QStringLiteral("Caption")));
    }

    for (const QString& section : sections) {
        const QStringList keys = m_file->keyNames(section);
        if (keys.isEmpty())
            continue;
        for (QWidget* form : forms()) {
            if (form->objectName() != section)
                continue;
            for (QObject* component : LngComponents::components(form, skipped())) {
                const QString name = component->objectName();
                if (TranslatableGrid* grid = LngComponents::grid(component)) {
                    // Columns are looked up whether or not the file has their key, unlike the
                    // components below, which keep their text when the key is absent.
                    for (int column = 0; column < grid->titleCount(); ++column)
                        grid->setTitleText(column,
                            m_file->readString(section, grid->titleFieldName(column), kError));
                    continue;
                }
                if (QStatusBar* bar = LngComponents::statusBar(component)) {
                    const QList<QLabel*> panels = LngComponents::panels(bar);
                    // The loop runs over the keys because one panel can be named in more than one
                    // way: "StatusBar1" and "StatusBar1.Panels[0]" both mean panel 0. Indexes
                    // beyond the last panel are ignored.
                    for (const QString& key : keys) {
                        const int index = LngComponents::panelIndex(key, name);
                        if (index >= 0 && index < panels.size()) {
                            panels[index]->setTextFormat(Qt::PlainText);
                            panels[index]->setText(m_file->readString(section, key));
                        }
                    }
                    continue;
                }
                if (keys.contains(name, Qt::CaseSensitive))
                    LngComponents::setText(component, m_file->readString(section, name));
            }
        }
    }
}

// The language menus' items are named after files, so without this list they would be written to
// the language file and translated like ordinary commands.
QList<QObject*> TLngINISupp::skipped() const
{
    QList<QObject*> menus;
    if (m_languageMenu)
        menus << m_languageMenu.data();
    if (m_popupLanguageMenu)
        menus << m_popupLanguageMenu.data();
    return menus;
}

// The returned menu has no parent and is deleted by the destructor. The action group is its child
// and goes with it. An empty itemPrefix means the main menu, any other the popup menu.
QMenu* TLngINISupp::buildMenu(const QString& rootName, const QString& itemPrefix)
{
    auto* root = new QMenu(QStringLiteral("Language"));
    root->setObjectName(rootName);
    auto* group = new QActionGroup(root);
    group->setExclusive(true);

    const QStringList pattern { QStringLiteral("*.lng") };
    const auto filters = QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive;
    QStringList files = QDir(m_folders.program).entryList(pattern, filters, QDir::Unsorted);
    // Languages the user keeps in the configuration folder only are offered as well.
    if (!m_folders.config.isEmpty() && !sameFolder(m_folders.config, m_folders.program)) {
        for (const QString& file :
            QDir(m_folders.config).entryList(pattern, filters, QDir::Unsorted)) {
            // A file present in both folders is listed once.
            if (!files.contains(file))
                files << file;
        }
    }

    QStringList names;
    for (const QString& file : files) {
        QString name = file;
        name.remove(name.indexOf(u'.'), 4);
        // An item is named after its file; a name that could not be a component's name (a
        // second "." in the file name, say) or that another file has already is left out.
        if (!isItemName(name) || names.contains(name, Qt::CaseInsensitive))
            continue;
        names << name;
        const QString path = QDir(m_folders.program).filePath(file);
        const QString target = inConfigFolder(path);
        // Opened with the same target and seed paths that CheckFile() would use after a click, so
        // the caption comes from the file that would be applied.
        const IniFile language(
            target, target == path ? QString() : path, IniFile::Dialect::Language);
        QAction* item
            = root->addAction(language.readString(kLanguageSection, kLanguageSection, kError));
        // The prefix keeps the two menus' item names apart: "German" in the main menu and
        // "PGerman" in the popup menu.
        item->setObjectName(itemPrefix + name);
        item->setCheckable(true);
        group->addAction(item);
        const bool popup = !itemPrefix.isEmpty();
        // The name is captured by value because the click comes long after the loop has ended.
        connect(item, &QAction::triggered, this, [this, popup, key = item->objectName()] {
            if (popup)
                PopupLanguageItemClick(key);
            else
                LanguageItemClick(key);
        });
    }
    return root;
}

void TLngINISupp::BuildLanguageMenu()
{
    m_languageMenu = buildMenu(QStringLiteral("LngItem"), QString());
    m_menu->addMenu(m_languageMenu);
    m_menuBuilt = true;
}

void TLngINISupp::BuildLanguagePopupMenu()
{
    m_popupLanguageMenu = buildMenu(QStringLiteral("PLngItem"), QStringLiteral("P"));
    m_popupMenu->addMenu(m_popupLanguageMenu);
    m_popupMenuBuilt = true;
}

void TLngINISupp::LanguageItemClick(const QString& itemName)
{
    // The path always points to the program folder; writePath() redirects it when the file is
    // opened. The signal follows only a successful Open(), so listeners do not hear of a choice
    // that was not applied.
    SetFileName(QDir(m_folders.program).filePath(itemName + QStringLiteral(".lng")));
    if (Open())
        Q_EMIT languageChosen(itemName);
}

void TLngINISupp::PopupLanguageItemClick(const QString& itemName)
{
    // Drops the "P" prefix, so "PGerman" becomes "German".
    LanguageItemClick(itemName.mid(1));
}

void TLngINISupp::markCurrentLanguage()
{
    // Only the file name is compared, so the mark is right whichever folder the file is in.
    const QString current = QFileInfo(m_fileName).fileName();
    for (QMenu* menu : { m_languageMenu.data(), m_popupLanguageMenu.data() }) {
        if (!menu)
            continue;
        // For "German.lng" the popup item "PGerman" is compared from its second character and the
        // main menu's "German" from its first, so both are checked.
        const qsizetype prefix = menu == m_popupLanguageMenu ? 1 : 0;
        for (QAction* item : menu->actions())
            item->setChecked(item->objectName().mid(prefix) + QStringLiteral(".lng") == current);
    }
}
