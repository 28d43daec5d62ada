#pragma once

#include <QObject>
#include <QString>

// The title of one of the window's file dialogs (OpenDialog, SaveDialog). The dialogs are shown
// through the FileDialogs service; this object holds the title the language file gives them, so
// that the translator finds it by name like any other component.
class FileDialogTitle : public QObject
{
    Q_OBJECT

public:
    FileDialogTitle(const QString& name, QObject* parent)
        : QObject(parent)
    {
        setObjectName(name);
    }

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

private:
    QString m_title;
};
