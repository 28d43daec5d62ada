#include "TMainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scriblog"));
    TMainWindow window;
    window.show();
    return QApplication::exec();
}
