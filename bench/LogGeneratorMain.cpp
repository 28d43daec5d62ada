// Writes a synthetic log: scriblog_loggen RECORDS PATH [SEED]

#include "AppError.h"
#include "LogGenerator.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: scriblog_loggen RECORDS PATH [SEED]\n");
        // Exit code 2 marks a wrong call, 1 a log that could not be written.
        return 2;
    }
    LogGenerator::Options options;
    // Text that is not a number becomes 0, which gives a log of the header alone; an unreadable
    // SEED becomes 0 too.
    options.records = args.at(1).toInt();
    if (args.size() > 3)
        options.seed = args.at(3).toULongLong();
    try {
        LogGenerator(options).writeFile(args.at(2));
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(formatAppError(e)));
        return 1;
    }
    return 0;
}
