/*
 * Turns whatever a command throws into one error box and a false result, so no exception passes on
 * to the caller.
 */
#include "CommandRunner.h"

#include "AppError.h"
#include "Prompts.h"

#include <exception>

CommandRunner::CommandRunner(Prompts& prompts)
    : m_prompts(prompts)
{
}

bool CommandRunner::run(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const AppError& e) {
        m_prompts.error(formatAppError(e));
    } catch (const std::exception& e) {
        m_prompts.error(QString::fromUtf8(e.what()));
    } catch (...) {
        // Something thrown that is no std::exception carries no text to show.
        m_prompts.error(QStringLiteral("Unexpected error"));
    }
    return false;
}
