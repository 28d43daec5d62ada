#pragma once

#include "TimeFill.h"

#include <QStringList>

class EntryRules;
class LogDocument;
class MessageTexts;
class Prompts;

// Log > Fill unwritten times: shows which QSOs get which time (and which runs stay empty, and
// why), and on Yes gives them those times as one change of the log.
class FillTimesCommand
{
public:
    FillTimesCommand(
        LogDocument& document, EntryRules& rules, Prompts& prompts, const MessageTexts& messages);

    void aFillTimesExecute();

    // The lines the question lists: one per QSO to fill (up to kShownEntries, then how many
    // more), then one per run left empty.
    QStringList planLines(const TimeFill::Plan& plan) const;

    static constexpr int kShownEntries = 25;

private:
    QString recordsText(int first, int last) const;
    void apply(const TimeFill::Plan& plan);

    LogDocument& m_document;
    EntryRules& m_rules;
    Prompts& m_prompts;
    const MessageTexts& m_messages;
};
