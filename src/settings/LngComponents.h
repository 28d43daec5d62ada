#pragma once

#include <QList>
#include <QString>

class QLabel;
class QObject;
class QStatusBar;
class QWidget;
class TranslatableGrid;

// The kinds of components a language file translates, and what the translator writes and sets
// for each: command captions and hints, menu titles, field labels, buttons, check boxes, labels,
// tab captions, file dialog titles, grid column titles and status bar panels.
namespace LngComponents {

// A component with this property set to true is left alone, with everything under it (the
// message text of the confirmation dialog, for one).
inline constexpr const char* kNotTranslated = "notTranslated";

struct Text
{
    QString key;
    QString text;
};

// The components of a form in creation order: its named descendants, depth first. Windows of
// their own (dialogs the form is the parent of), components marked kNotTranslated and the objects
// in skip are left out, with everything under them.
QList<QObject*> components(QWidget* form, const QList<QObject*>& skip);

// What a new language file receives for the component: nothing for kinds that only read.
QList<Text> writtenTexts(QObject* component);

// Sets the text of a component that is neither a grid nor a status bar. False when the component
// is of no translatable kind.
bool setText(QObject* component, const QString& text);

// The grid or status bar the component is, or nothing.
TranslatableGrid* grid(QObject* component);
QStatusBar* statusBar(QObject* component);

// A status bar's panels: the labels it holds, in the order they were added.
QList<QLabel*> panels(QStatusBar* bar);
// The key of a status bar panel: "StatusBar1.Panels[3]".
QString panelKey(const QString& barName, int index);
// The panel a key names for the bar: -1 when the key is for another component or its index is
// not a number. A key with no "[" names panel 0.
int panelIndex(const QString& key, const QString& barName);

// A command's hint from its caption: the access-key marks dropped, and shown as plain text.
QString hint(const QString& caption);

} // namespace LngComponents
