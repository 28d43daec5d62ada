#pragma once

#include "FileDialogs.h"

#include <deque>
#include <vector>

// File dialogs answered from a script: each dialog takes the next queued path, or is
// cancelled when the queue is empty. Every request is recorded.
class ScriptedFileDialogs : public FileDialogs
{
public:
    void choose(const QString& path) { m_answers.push_back({ true, path }); }
    void cancel() { m_answers.push_back({ false, QString() }); }

    const std::vector<Request>& requests() const { return m_requests; }

    std::optional<QString> openFile(const Request& request) override { return next(request); }
    std::optional<QString> saveFile(const Request& request) override { return next(request); }

private:
    std::optional<QString> next(const Request& request)
    {
        m_requests.push_back(request);
        if (m_answers.empty())
            return std::nullopt;
        const Answer a = m_answers.front();
        m_answers.pop_front();
        if (!a.chosen)
            return std::nullopt;
        return a.path;
    }

    struct Answer
    {
        bool chosen;
        QString path;
    };
    std::deque<Answer> m_answers;
    std::vector<Request> m_requests;
};
