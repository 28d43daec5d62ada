#pragma once

#include <QString>

#include <optional>

// Questions and error messages put to the user. The window answers them with message
// boxes; tests answer them from a script.
class Prompts
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompts() = default;

    // Question box: empty title, question icon, Yes and No. True only for Yes.
    virtual bool question(const QString& text) = 0;
    // Question box with Yes, No and Cancel.
    virtual Answer questionYesNoCancel(const QString& text) = 0;
    // Error box: title "Error", error icon, OK.
    virtual void error(const QString& text) = 0;
    // Plain box: no icon, the program's title, OK.
    virtual void message(const QString& text) = 0;
    // One line of text asked for, shown with the value it starts from: the line given with
    // OK, nothing for Cancel.
    virtual std::optional<QString> text(const QString& label, const QString& value) = 0;
};
