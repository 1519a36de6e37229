#include "app/commandline.h"

#include <cstdio>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include "version.h"

std::optional<int> AnswerCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's one-dash options such as -reverse stay whole words, never a row
    // of one-letter options that might spell -v or -h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    // Options other than these two are Qt's, or are ignored as before: the
    // parse error they give is not the program's.
    parser.parse(arguments);

    QByteArray text;
    if (parser.isSet(help))
        text = QByteArrayLiteral(
            "Použití: kladomer [volby Qt]\n"
            "Kladomer: kladové listy mapových řad, které obsahují zadaný bod.\n"
            "Volby:\n"
            "  -h, --help      vypíše tuto nápovědu\n"
            "  -v, --version   vypíše verzi programu\n"
            "Ostatní volby jsou volby Qt, např. -platform název, -style název, -reverse.\n"
            "Příkazový řádek: kladomer-cli --help.\n");
    else if (parser.isSet(version))
        text = QByteArrayLiteral("kladomer " KLADOMER_VERSION "\n");
    else
        return std::nullopt;
    if (std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout)
            != static_cast<std::size_t>(text.size())
        || std::fflush(stdout) != 0) {
        std::fputs("kladomer: standardní výstup nelze zapsat\n", stderr);
        return 1;
    }
    return 0;
}
