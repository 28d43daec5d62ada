#include "AppForms.h"

#include "MsgDlgConfirm.h"

AppForms::AppForms(const MainWindowServices& services)
    : m_mainWindow(std::make_unique<TMainWindow>(services))
    , m_confirm(std::make_unique<TMsgDlgConfirm>())
{
}

AppForms::~AppForms() = default;
