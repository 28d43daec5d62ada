/*
 * Turns the arguments into a request and the converter's result into the exit status; help and
 * version are answered here, without reading settings or a log.
 */
#include "AppPaths.h"
#include "ConvertArguments.h"
#include "Converter.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The window's name: the same per-user folder for the settings file.
    QCoreApplication::setApplicationName(QStringLiteral("Scriblog"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    try {
        // Dropping the first argument, the program's name, leaves the command in front.
        const ParsedArguments parsed = ConvertArguments::parse(app.arguments().mid(1));
        switch (parsed.action) {
        case ParsedArguments::Action::Help:
            out << parsed.help;
            return Converter::kDone;
        case ParsedArguments::Action::Version:
            out << "scriblog-convert " << AppPaths::versionText() << Qt::endl;
            return Converter::kDone;
        case ParsedArguments::Action::Run:
            break;
        }
        Converter converter(parsed.request, out, err);
        return converter.run();
    } catch (const UsageError& e) {
        // Reached for errors in parsing; Converter::run() handles its own.
        err << e.message() << Qt::endl;
        return Converter::kBadUsage;
    }
}
