/*
 * Walks a form's object tree and maps each named component to the texts a language file can hold
 * for it. The translator calls components() first, then writtenTexts() to fill the file or
 * setText() to apply it. Grids and status bars carry several texts, so they have their own
 * accessors and key formats, while the other kinds use the object name as the key. Reading in
 * plainText() and writing in setText() test the kinds in the same order, and the two must stay in
 * step.
 */
#include "LngComponents.h"

#include "FileDialogTitle.h"
#include "LabelledEdit.h"
#include "PageControl.h"
#include "TranslatableGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>

namespace LngComponents {

namespace {

    // Appends to out before descending, so a parent precedes its children. An unnamed object is
    // not listed, but its children are still searched.
    void collect(QObject* parent, const QList<QObject*>& skip, QList<QObject*>& out)
    {
        for (QObject* child : parent->children()) {
            if (skip.contains(child) || child->property(kNotTranslated).toBool())
                continue;
            // A QMenu is a window by its own flags, so without this exception the menus and their
            // commands would be left out.
            if (auto* widget = qobject_cast<QWidget*>(child);
                widget && widget->isWindow() && !qobject_cast<QMenu*>(widget))
                continue;
            if (!child->objectName().isEmpty())
                out << child;
            collect(child, skip, out);
        }
    }

    bool isTabPage(QObject* component)
    {
        return qobject_cast<QWidget*>(component) && qobject_cast<PageControl*>(component->parent());
    }

    // Toolbar buttons take their hints from their commands; they are not translated.
    bool isToolbarButton(QObject* component)
    {
        return qobject_cast<QToolBar*>(component->parent()) != nullptr;
    }

    // The one text a component of a plain kind shows, or a null text for other kinds.
    QString plainText(QObject* component)
    {
        // Tab pages are tested before the other kinds because a page can be a widget of any class,
        // and its caption is its window title.
        if (isTabPage(component))
            return static_cast<QWidget*>(component)->windowTitle();
        if (auto* action = qobject_cast<QAction*>(component))
            return action->isSeparator() ? QString() : action->text();
        if (auto* menu = qobject_cast<QMenu*>(component))
            return menu->title();
        // LabelledEdit gives its inner label no object name, so collect() lists the outer widget
        // and the caption is reached through it.
        if (auto* edit = qobject_cast<LabelledEdit*>(component))
            return edit->labelText();
        if (auto* button = qobject_cast<QAbstractButton*>(component))
            return isToolbarButton(component) ? QString() : button->text();
        if (auto* box = qobject_cast<QGroupBox*>(component))
            return box->title();
        if (auto* label = qobject_cast<QLabel*>(component))
            return label->text();
        if (auto* dialog = qobject_cast<FileDialogTitle*>(component))
            return dialog->title();
        return QString();
    }

} // namespace

QList<QObject*> components(QWidget* form, const QList<QObject*>& skip)
{
    QList<QObject*> out;
    collect(form, skip, out);
    return out;
}

TranslatableGrid* grid(QObject* component) { return dynamic_cast<TranslatableGrid*>(component); }

QStatusBar* statusBar(QObject* component) { return qobject_cast<QStatusBar*>(component); }

QList<QLabel*> panels(QStatusBar* bar)
{
    // Labels nested deeper in other widgets are not counted, since they would shift the panel
    // numbers used in the keys.
    return bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

QString panelKey(const QString& barName, int index)
{
    return barName + QStringLiteral(".Panels[") + QString::number(index) + u']';
}

// For "StatusBar1.Panels[3]" and bar "StatusBar1" the dot is at 10 and "[" at 17, so the text
// between the brackets is "3" and the result is 3. Without a closing "]" the rest of the key is
// taken as the number. "StatusBar1.Panels[x]" gives -1.
int panelIndex(const QString& key, const QString& barName)
{
    const qsizetype dot = key.indexOf(u'.');
    if ((dot < 0 ? key : key.left(dot)) != barName)
        return -1;
    const qsizetype open = key.lastIndexOf(u'[');
    if (open < 0)
        return 0;
    const qsizetype close = key.indexOf(u']', open);
    bool ok = false;
    const int index = key.mid(open + 1, close < 0 ? -1 : close - open - 1).toInt(&ok, 10);
    return ok && index >= 0 ? index : -1;
}

QList<Text> writtenTexts(QObject* component)
{
    const QString name = component->objectName();
    if (TranslatableGrid* g = grid(component)) {
        QList<Text> titles;
        // A grid that does not write its titles returns an empty list here, though its titles can
        // still be read from the file.
        if (g->writesTitles()) {
            for (int column = 0; column < g->titleCount(); ++column)
                titles.append({ g->titleFieldName(column), g->titleText(column) });
        }
        return titles;
    }
    if (QStatusBar* bar = statusBar(component)) {
        QList<Text> texts;
        const QList<QLabel*> all = panels(bar);
        for (int index = 0; index < all.size(); ++index)
            texts.append({ panelKey(name, index), all[index]->text() });
        return texts;
    }
    const QString text = plainText(component);
    // A null text marks a component with nothing to translate, which is different from a caption
    // that is merely empty.
    if (text.isNull())
        return {};
    return { { name, text } };
}

bool setText(QObject* component, const QString& text)
{
    if (isTabPage(component)) {
        static_cast<QWidget*>(component)->setWindowTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(component)) {
        if (action->isSeparator())
            return false;
        action->setText(text);
        // The hint is set again with every caption so that it follows a change of language.
        action->setToolTip(hint(text));
    } else if (auto* menu = qobject_cast<QMenu*>(component)) {
        menu->setTitle(text);
    } else if (auto* edit = qobject_cast<LabelledEdit*>(component)) {
        edit->setLabelText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        if (isToolbarButton(component))
            return false;
        button->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(component)) {
        box->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(component)) {
        // A text from the language file is shown as it is, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    } else if (auto* dialog = qobject_cast<FileDialogTitle*>(component)) {
        dialog->setTitle(text);
    } else {
        return false;
    }
    return true;
}

QString hint(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    // "&Save && Quit" becomes "Save & Quit": the first mark is skipped and "S" kept, then one "&"
    // of the pair is kept. A single "&" at the very end has nothing to mark and stays.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&F" marks F as the access key; "&&" stands for one "&".
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    // Tooltips take text that looks like markup as markup; such a hint is escaped instead.
    return Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal)
                                      : plain;
}

} // namespace LngComponents
