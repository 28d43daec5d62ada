/*
 * Describes one stored form value through callbacks, so that code which saves or restores it needs
 * no knowledge of the widget behind it. Each factory sets the kind and the matching pair of getter
 * and setter, and leaves the other pairs empty. Calling an empty std::function throws, so check
 * kind before using a pair.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One value of a form kept in the settings file, named "component.property" (leCall.Text).
struct StoredProperty
{
    enum class Kind { Text, Check, Lines };

    QString name;
    Kind kind = Kind::Text;
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
    std::function<bool()> checked;
    std::function<void(bool)> setChecked;
    std::function<QStringList()> lines;
    std::function<void(const QStringList&)> setLines;

    // The key under which the value is kept: "leCall.Text" becomes "leCall_Text".
    QString keyName() const
    {
        // The replacement works on a copy, so name keeps its dots. It changes each dot, not just
        // the last: "a.b.Text" gives "a_b_Text".
        QString key = name;
        return key.replace(u'.', u'_');
    }

    // What get and set capture by reference must outlive the property and its copies.
    static StoredProperty textProperty(
        const QString& name, std::function<QString()> get, std::function<void(const QString&)> set)
    {
        StoredProperty p;
        p.name = name;
        p.kind = Kind::Text;
        p.text = std::move(get);
        p.setText = std::move(set);
        return p;
    }

    static StoredProperty checkProperty(
        const QString& name, std::function<bool()> get, std::function<void(bool)> set)
    {
        StoredProperty p;
        p.name = name;
        p.kind = Kind::Check;
        p.checked = std::move(get);
        p.setChecked = std::move(set);
        return p;
    }

    static StoredProperty linesProperty(const QString& name,
        std::function<QStringList()> get,
        std::function<void(const QStringList&)> set)
    {
        StoredProperty p;
        p.name = name;
        p.kind = Kind::Lines;
        p.lines = std::move(get);
        p.setLines = std::move(set);
        return p;
    }
};
