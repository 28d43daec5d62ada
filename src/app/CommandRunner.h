#pragma once

#include <functional>

class Prompts;

// Runs a command so that an error no rule caught ends the command with an error box and the
// program goes on. Every file, template and conversion error (AppError) is shown in the one
// form formatAppError gives it: the file, the line where there is one, the reason.
class CommandRunner
{
public:
    explicit CommandRunner(Prompts& prompts);

    // True when the command ended without an error.
    bool run(const std::function<void()>& command);

private:
    Prompts& m_prompts;
};
