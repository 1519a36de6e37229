// Speed of the window side: the compute command into the report control,
// and start-up to the shown main window.  Runs on any Qt platform; use
// QT_QPA_PLATFORM=offscreen on a machine without a display.

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <memory>

#include "app/application.h"
#include "app/compute.h"
#include "app/form1.h"
#include "app/regional.h"
#include "app/richedit.h"
#include "document/about.h"
#include "overview/cr.h"
#include "overview/svet.h"

// ===========================================================================
// The report control and the main window
// ===========================================================================
namespace {

struct SilentFeedback final : kladomer::ComputeFeedback {
    void RangeMessage(std::string_view) override {}
    void ConversionFailed(std::string_view) override {}
};

kladomer::InputPanel ValidPoint()
{
    kladomer::InputPanel panel;
    panel.mode = kladomer::InputMode::Sjtsk;
    panel.editY = "745000";
    panel.editX = "1045000";
    return panel;
}

constexpr kladomer::SeriesSelection AllSeries{true, true, true, true};

/// One compute run with all four series into a shown report that already
/// holds `state.range(0)` lines, including the layout and painting it
/// causes.  The lines of the run are removed again outside the timing.
void BM_ComputeIntoReport(benchmark::State& state)
{
    TRichEdit report;
    report.resize(720, 360);
    report.show();
    if (!QTest::qWaitForWindowExposed(&report)) {
        state.SkipWithError("report not exposed");
        return;
    }
    const kladomer::InputPanel panel = ValidPoint();
    const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
    SilentFeedback feedback;
    const int before = int(state.range(0));
    while (report.document()->blockCount() < before)
        kladomer::RunComputeCommand(panel, AllSeries, report, feedback, separators);
    QCoreApplication::processEvents();
    const int kept = report.document()->isEmpty() ? 0 : report.document()->blockCount();

    int runLines = 0;
    for (auto _ : state) {
        kladomer::RunComputeCommand(panel, AllSeries, report, feedback, separators);
        QCoreApplication::processEvents();

        state.PauseTiming();
        runLines = report.document()->blockCount() - kept;
        if (kept == 0) {
            report.Clear();
        } else {
            QTextCursor cursor(report.document()->findBlockByNumber(kept - 1));
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["report_lines"] = kept;
    state.counters["lines_per_run"] = runLines;
}
BENCHMARK(BM_ComputeIntoReport)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The four windows created as at start-up, up to the main window shown on
/// the screen.
void StartUp(std::unique_ptr<TForm1>& form, std::unique_ptr<TFormCR>& czech, std::unique_ptr<TFormSvet>& world)
{
    form = std::make_unique<TForm1>();
    auto* about = new TAboutBox(form.get());
    auto read = [f = form.get()] { return f->ReadPanel(); };
    czech = std::make_unique<TFormCR>(read);
    world = std::make_unique<TFormSvet>(read);
    form->setAboutBox(about);
    form->setMapWindows(czech.get(), world.get());
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        std::fprintf(stderr, "main window not exposed\n");
}

void BM_StartUpToShownMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<TForm1> form;
        std::unique_ptr<TFormCR> czech;
        std::unique_ptr<TFormSvet> world;
        StartUp(form, czech, world);
        state.PauseTiming();
        world.reset();
        czech.reset();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToShownMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
// ===========================================================================

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    TApplication application(argc, argv);
    {
        // The first start-up of the process: fonts, pictures and the
        // platform are loaded here.
        std::unique_ptr<TForm1> form;
        std::unique_ptr<TFormCR> czech;
        std::unique_ptr<TFormSvet> world;
        StartUp(form, czech, world);
        std::printf("first start-up to shown main window (application object included): %.1f ms\n",
                    double(sinceStart.nsecsElapsed()) / 1e6);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
