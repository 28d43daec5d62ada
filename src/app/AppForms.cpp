#include "AppForms.h"

#include "FormStore.h"
#include "MsgDlgConfirm.h"
#include "TLngINISupp.h"
#include "TOptions.h"

AppForms::AppForms(const MainWindowServices& services)
    : m_mainWindow(std::make_unique<TMainWindow>(services))
    , m_confirm(std::make_unique<TMsgDlgConfirm>())
    , m_options(std::make_unique<TOptions>(m_mainWindow->appStorage(), m_mainWindow.get()))
{
    m_options->FormStorage().RestoreFormPlacement();
    m_mainWindow->setOptionsDialog(m_options.get());
    // The language file translates the forms in the order they were made.
    TLngINISupp& translator = m_mainWindow->translator();
    translator.addForm(m_mainWindow.get());
    translator.addForm(m_confirm.get());
    translator.addForm(m_options.get());
}

AppForms::~AppForms()
{
    m_mainWindow->setOptionsDialog(nullptr);
    m_options.reset();
}
