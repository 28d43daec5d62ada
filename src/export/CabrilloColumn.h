#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// One field of a Cabrillo QSO line as a template line names it ("CALL:13", "NUMBERADD/2:3").
struct CabrilloColumn
{
    enum class Source {
        Freq,
        Mode,
        Date,
        Time,
        MyCall,
        MyRst,
        MyNumber,
        MyNumberAdd,
        MyLocator,
        Call,
        Rst,
        Number,
        NumberAdd,
        Locator,
        // The four-character grid square of the station's or the QSO's locator.
        MyGrid,
        Grid,
        Unknown, // a name the program does not know: an empty field
    };

    // Widths beyond this are refused: no contest field is near it, and a width of millions
    // would fill gigabytes of blanks.
    static constexpr int kMaxWidth = 1000;

    Source source = Source::Unknown;
    int width = 0;
    // 0: the whole text; n: its n-th blank-separated word ("NUMBERADD/2").
    int word = 0;
    // The last word the template takes from this text also takes the words after it, so that
    // nothing typed is lost from the line.
    bool takesRest = false;
    // Written instead of an empty value (UTF-8), before the fill.
    std::string emptyText;

    // A name with its optional "/n": nothing when the base name is unknown or n is not a
    // whole number from 1 to 9.
    static std::optional<CabrilloColumn> fromName(QStringView name);
    // The name as a template writes it.
    QString name() const;
};
