#pragma once

#include "MessageTexts.h"

#include <memory>

class IniFile;

// The message texts of the language file the window would apply, read without a window: the
// language chosen in the settings when its file is there, else Scriblog.lng; the copy in the
// configuration folder before the one beside the program. A text the file lacks reads as the
// message's name, as the window's hidden labels do before a language is applied.
class LanguageMessages : public MessageTexts
{
public:
    LanguageMessages(
        const QString& programFolder, const QString& configFolder, const QString& chosenLanguage);
    ~LanguageMessages() override;

    QString message(const QString& name) const override;

private:
    std::unique_ptr<IniFile> m_file;
};
