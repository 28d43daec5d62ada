#pragma once

#include "FileDialogs.h"

#include <deque>
#include <vector>

// File dialogs answered from a script: each dialog takes the next queued path, or is
// cancelled when the queue is empty. Every request is recorded.
class ScriptedFileDialogs : public FileDialogs
{
public:
    void choose(const QString& path) { m_answers.push_back(path); }
    void cancel() { m_answers.push_back(std::nullopt); }

    const std::vector<Request>& requests() const { return m_requests; }

    std::optional<QString> openFile(const Request& request) override { return next(request); }
    std::optional<QString> saveFile(const Request& request) override { return next(request); }

private:
    std::optional<QString> next(const Request& request)
    {
        m_requests.push_back(request);
        if (m_answers.empty())
            return std::nullopt;
        auto a = m_answers.front();
        m_answers.pop_front();
        return a;
    }

    std::deque<std::optional<QString>> m_answers;
    std::vector<Request> m_requests;
};
