/*
 * Creates the QApplication before the forms, which need it, then runs the event loop.
 */
#include "AppForms.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scriblog"));
    AppForms forms;
    forms.mainWindow().show();
    return QApplication::exec();
}
