/*
 * Each run builds a fresh check from the table and the station data as they stand, hands its lines
 * to one reused window and brings that window to the front. A record chosen there goes back out
 * through the services' callback.
 */
#include "CheckLogCommand.h"

#include "CheckLogWindow.h"
#include "LiveTexts.h"
#include "LogCheck.h"
#include "MessageTexts.h"
#include "TableQsoSource.h"

CheckLogCommand::CheckLogCommand(const CheckLogServices& services)
    : m_services(services)
{
}

// The parent window may have deleted its child already; the QPointer is null then and the delete
// does nothing.
CheckLogCommand::~CheckLogCommand() { delete m_window; }

CheckLogWindow* CheckLogCommand::window() const { return m_window; }

void CheckLogCommand::aCheckLogExecute()
{
    const MessageTexts& messages = m_services.messages;
    const StationData station = m_services.station();
    const LogCheck check = LogCheck::of(TableQsoSource(m_services.table), station.locator,
        m_services.regional, station.serialPerBand);
    if (!m_window) {
        m_window = new CheckLogWindow(m_services.parent);
        // Connected once, with the window, so a later check does not report a chosen line twice.
        QObject::connect(m_window, &CheckLogWindow::recordChosen, m_window,
            [this](int record) { m_services.recordChosen(record); });
    }
    m_window->setWindowTitle(messages.message(QStringLiteral("lbCheckLogTitle")));
    m_window->setLines(LiveTexts::checkLines(messages, check),
        messages.message(QStringLiteral("lbCheckLogReady")));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
