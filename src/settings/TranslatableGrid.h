#pragma once

#include <QString>

// A grid whose column titles the language file sets: each column is named by its field, and
// its title is looked up under that name. A data grid bound to the table also hands its titles
// to a new language file; the log grid only reads them.
class TranslatableGrid
{
public:
    virtual ~TranslatableGrid() = default;

    virtual bool writesTitles() const = 0;
    virtual int titleCount() const = 0;
    virtual QString titleFieldName(int column) const = 0;
    virtual QString titleText(int column) const = 0;
    virtual void setTitleText(int column, const QString& title) = 0;
};
