#include "AppForms.h"

#include "AppStorage.h"
#include "CodePage.h"
#include "FormStore.h"
#include "IniFile.h"
#include "MsgDlgConfirm.h"
#include "TLngINISupp.h"
#include "TOptions.h"

namespace {

std::unique_ptr<IniFile> openSettings(const MainWindowServices& services)
{
    if (services.configFolder.isEmpty())
        return AppStorage::open();
    return AppStorage::open(services.configFolder, services.configFolder);
}

} // namespace

AppForms::AppForms(const MainWindowServices& services)
    : m_settings(openSettings(services))
    , m_regional(RegionalSettings::fromLocale())
    , m_document(CodePage::system(), m_regional)
    , m_mainWindow(std::make_unique<TMainWindow>(m_document, *m_settings, services))
    , m_confirm(std::make_unique<TMsgDlgConfirm>())
    , m_options(new TOptions(*m_settings, m_mainWindow.get()))
{
    m_options->FormStorage().RestoreFormPlacement();
    m_mainWindow->setOptionsDialog(m_options);
    // The language file translates the forms in the order they were made.
    TLngINISupp& translator = m_mainWindow->translator();
    translator.addForm(m_mainWindow.get());
    translator.addForm(m_confirm.get());
    translator.addForm(m_options);
}

AppForms::~AppForms()
{
    // The options dialog leaves with the main window; the document and the settings file it
    // stores into outlive both.
    m_mainWindow->setOptionsDialog(nullptr);
}
