#pragma once

#include <QString>

// The texts of user messages, looked up by the name of the message label that carries them
// ("msgFieldError"). Read at the moment of use, so a language applied later takes effect.
class MessageTexts
{
public:
    virtual ~MessageTexts() = default;
    virtual QString message(const QString& name) const = 0;
};
