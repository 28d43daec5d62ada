#pragma once

#include "StationData.h"

#include <QPointer>

#include <functional>

class CheckLogWindow;
class MessageTexts;
class QWidget;
class WorkingTable;
struct RegionalSettings;

// What the check command works with.
struct CheckLogServices
{
    WorkingTable& table;
    const MessageTexts& messages;
    const RegionalSettings& regional;
    std::function<StationData()> station;
    // The window the check's window belongs to.
    QWidget* parent = nullptr;
    // Called with a record (counting from 1) when a line of the check is chosen.
    std::function<void(int record)> recordChosen;
};

// Check log: every problem of the log in a window of its own, one line each with its QSO
// number. The window is made at the first check and shown again, with the lines of the log as
// it stands, at every later one.
class CheckLogCommand
{
public:
    explicit CheckLogCommand(const CheckLogServices& services);
    ~CheckLogCommand();
    CheckLogCommand(const CheckLogCommand&) = delete;
    CheckLogCommand& operator=(const CheckLogCommand&) = delete;

    void aCheckLogExecute();

    // The check's window once the command has run; null before.
    CheckLogWindow* window() const;

private:
    CheckLogServices m_services;
    // A child of the parent window; it goes with the command, whose lines it reports.
    QPointer<CheckLogWindow> m_window;
};
