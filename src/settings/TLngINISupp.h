#pragma once

#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class IniFile;
class Prompts;

// The language-file translator (Lis on the main window). It applies a language file to every
// form of the program at once and, in the same pass, completes the file: every text that the
// file does not hold yet is added with what the component shows at that moment, so a missing
// file is created from the texts on screen.
//
// Forms are walked in the order they were added, their components in creation order. A section
// applies only to the form named exactly like it, a key only to the component named exactly like
// it, while looking a key up ignores letter case: a key spelled otherwise counts as present but
// is not applied.
class TLngINISupp : public QObject
{
    Q_OBJECT

public:
    // The language files live in the program's folder; where that folder cannot be written, the
    // file read from there is written to the user's configuration folder instead.
    struct Folders
    {
        QString program;
        QString config;
    };

    TLngINISupp(QWidget* hostForm, Prompts& prompts, const Folders& folders);
    ~TLngINISupp() override;

    // The forms to translate, in creation order. A dialog made later is added before Open, so
    // that it is translated and its keys are added; a form that is destroyed drops out by itself.
    void addForm(QWidget* form);
    void removeForm(QWidget* form);
    QList<QWidget*> forms() const;

    const Folders& folders() const { return m_folders; }
    // True for a name a language menu item can have: letters, digits and "_", not starting with
    // a digit.
    static bool isItemName(const QString& name);

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& path);
    void SetMenu(QMenuBar* menu);
    void SetPopupMenu(QMenu* menu);
    // The Charset of the section Language of the file last applied; "ERROR" when it has none.
    QString Charset() const { return m_charset; }

    // Completes the file from the screen, applies it, and builds the language menus once.
    // Each returns false when no file name is set (after telling the user): the command that
    // called it ends as well.
    bool Open();
    // Open without the menus.
    bool Read();
    void Close();
    // Writes every text on screen into the file, also over the values it holds.
    bool Save();

    // Where the current file is written, and where it is read from when that does not exist.
    QString writePath() const;
    QString seedPath() const;

    QMenu* languageMenu() const { return m_languageMenu; }
    QMenu* popupLanguageMenu() const { return m_popupLanguageMenu; }

    static constexpr const char* kFileNotPreset = "ERROR!!!\nFile not preset!";
    static constexpr const char* kFileNotFound
        = "WARNING!!!\n Language File Not Found! Its now creating a new!";

Q_SIGNALS:
    // The user chose a language from the menu; the name is the file's name without ".lng".
    void languageChosen(const QString& itemName);

private:
    void CheckFile();
    void WriteIfMissing(const QString& section, const QString& key, const QString& text);
    void WriteTexts();
    void ApplyTexts();
    void storeFile();
    void BuildLanguageMenu();
    void BuildLanguagePopupMenu();
    QMenu* buildMenu(const QString& rootName, const QString& itemPrefix);
    void LanguageItemClick(const QString& itemName);
    void PopupLanguageItemClick(const QString& itemName);
    void markCurrentLanguage();
    QList<QObject*> skipped() const;
    QString inConfigFolder(const QString& path) const;

    QWidget* m_host;
    Prompts& m_prompts;
    Folders m_folders;
    QList<QPointer<QWidget>> m_forms;
    QString m_fileName;
    QString m_charset = QStringLiteral("ERROR");
    std::unique_ptr<IniFile> m_file;
    QPointer<QMenuBar> m_menu;
    QPointer<QMenu> m_popupMenu;
    QPointer<QMenu> m_languageMenu;
    QPointer<QMenu> m_popupLanguageMenu;
    bool m_nameError = false;
    bool m_writeAll = false;
    bool m_menuBuilt = false;
    bool m_popupMenuBuilt = false;
};
