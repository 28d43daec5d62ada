#pragma once

#include "ConvertRequest.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// A command line that does not say what to do: an unknown command or option, a missing or
// extra value, a value outside what the dialogs offer. The message is one line.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// What the command line asks for: a run, a help text or the version.
struct ParsedArguments
{
    enum class Action { Run, Help, Version };

    Action action = Action::Run;
    ConvertRequest request;
    // The help text asked for (Action::Help).
    QString help;
};

// Reads the arguments after the program's name: a command (adif, cabrillo, edi, check), the
// log file and the command's options, "--name value" or "--name=value". Throws UsageError.
namespace ConvertArguments {

ParsedArguments parse(const QStringList& arguments);

// The program's help, and one command's.
QString programHelp();
QString commandHelp(ConvertRequest::Command command);

} // namespace ConvertArguments
