// Time and memory of loading one report file, the way Soubor › Otevřít
// loads it: run under GNU time for the peak memory, e.g.
//   /usr/bin/time -v build-test/bench/report_load_time FILE
// It prints the load time and the number of report lines loaded.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextDocument>

#include <cstdio>

#include "document/reportio.h"

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_load_time FILE\n");
        return 2;
    }
    QTextDocument report;
    QElapsedTimer timer;
    timer.start();
    const kladomer::FileResult result = kladomer::LoadReportFile(QString::fromLocal8Bit(argv[1]), report);
    const qint64 elapsed = timer.elapsed();
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 1;
    }
    std::printf("loaded %d lines in %lld ms\n", report.blockCount(), static_cast<long long>(elapsed));
    return 0;
}
