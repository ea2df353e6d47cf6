// The main window with its work on the worker thread, on the bench data
// sources of a test bed started with --bench --bench-large (see run.sh):
//   - the largest gap of a 10 ms timer while a Refresh lists 50,000
//     procedures and describes the first (goal: under 50 ms);
//   - the time from Esc to the end of the work, for a listing of 50,000
//     procedures and for the trial execution of a procedure that sleeps
//     30 s (goal: under 100 ms);
//   - a Refresh of 10,000 procedures through the worker against the same
//     listing and describe called directly on a connection of their own
//     (goal: at most 1.1 times).

#include "BenchSupport.h"
#include "CMainFrame.h"
#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ServerIdentity.h"
#include "ShowFailures.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRefreshRuns = 15;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void FailOnMessages(const WindowFixture& w, const char* where)
{
    for (const ShownMessage& message : w.user.messages)
        std::fprintf(stderr, "window_bench (%s): %s\n", where, message.text.c_str());
    if (!w.user.messages.empty() || !w.document.IsConnected())
        std::exit(1);
}

// The largest gap between two ticks of a 10 ms timer, from the first tick
// while work runs to the end of run.
double LargestTimerGap(CMainFrame& frame, const std::function<void()>& run)
{
    QTimer timer;
    timer.setInterval(10);
    bool started = false;
    Clock::time_point last;
    double largest = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        if (started)
            largest = std::max(largest, Ms(now - last));
        else
            started = frame.IsWorking();
        last = now;
    });
    timer.start();
    run();
    if (started)
        largest = std::max(largest, Ms(Clock::now() - last));
    return largest;
}

// Presses Esc once the first status pane starts with prefix during work,
// and gives the time from the key to the end of the work.
double EscToEnd(CMainFrame& frame, const std::string& prefix, const std::function<void()>& run)
{
    QTimer timer;
    timer.setInterval(5);
    Clock::time_point pressed{};
    Clock::time_point ended{};
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (pressed == Clock::time_point{} && frame.IsWorking() &&
            frame.MessagePane()->text().toStdString().rfind(prefix, 0) == 0) {
            pressed = Clock::now();
            QTest::keyClick(frame.GetProcedureListView(), Qt::Key_Escape);
        }
    });
    const QMetaObject::Connection end = QObject::connect(
        frame.findChild<CatalogWorker*>(), &CatalogWorker::runningChanged, [&](bool running) {
            if (!running && pressed != Clock::time_point{} && ended == Clock::time_point{})
                ended = Clock::now();
        });
    timer.start();
    run();
    QObject::disconnect(end);
    if (pressed == Clock::time_point{} || ended == Clock::time_point{}) {
        std::fprintf(stderr, "window_bench: the work ended before Esc (%s)\n", prefix.c_str());
        std::exit(1);
    }
    return Ms(ended - pressed);
}

void TimerDuringLargeListing()
{
    WindowFixture w;
    w.ConnectTo("QuorvaneBenchLarge");
    FailOnMessages(w, "connect");
    std::printf("Refresh of %d procedures, then the describe of the first:\n",
                w.frame->GetProcedureListView()->GetItemCount());
    std::vector<double> gaps;
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point start = Clock::now();
        gaps.push_back(LargestTimerGap(*w.frame, [&] { w.frame->OnRefresh(); }));
        std::printf("  run %d: %.0f ms in all, largest gap of the 10 ms timer %.1f ms\n", run + 1,
                    Ms(Clock::now() - start), gaps.back());
    }
    FailOnMessages(w, "refresh");
    const double worst = *std::max_element(gaps.begin(), gaps.end());
    std::printf("  largest gap %.1f ms (goal: under 50 ms) %s\n\n", worst,
                worst < 50 ? "met" : "NOT MET");
}

void EscTimes()
{
    std::vector<double> listing;
    {
        WindowFixture w;
        w.ConnectTo("QuorvaneBenchLarge");
        FailOnMessages(w, "connect");
        for (int run = 0; run < 5; ++run)
            listing.push_back(
                EscToEnd(*w.frame, kListingProgressText, [&] { w.frame->OnRefresh(); }));
        if (!w.user.messages.empty())
            FailOnMessages(w, "cancelled listing");
    }
    std::vector<double> execution;
    {
        WindowFixture w;
        w.ConnectTo("QuorvaneSlow");
        FailOnMessages(w, "connect");
        for (int run = 0; run < 5; ++run)
            execution.push_back(EscToEnd(*w.frame, TrialProgressText("sp_sleeps"),
                                         [&] { w.frame->OnExecuteProcedure(); }));
        if (!w.user.messages.empty())
            FailOnMessages(w, "cancelled execution");
    }
    const auto report = [](const char* what, const std::vector<double>& times) {
        const double worst = *std::max_element(times.begin(), times.end());
        std::printf("  %-44s median %6.1f ms, worst %6.1f ms (goal: under 100 ms) %s\n", what,
                    Median(times), worst, worst < 100 ? "met" : "NOT MET");
    };
    std::printf("From Esc to the end of the work, 5 runs each:\n");
    report("listing of 50,000 procedures", listing);
    report("trial execution of a procedure sleeping 30 s", execution);
    std::printf("\n");
}

void RefreshAgainstDirectCalls()
{
    WindowFixture w;
    w.ConnectTo("QuorvaneBench");
    FailOnMessages(w, "connect");
    CDatabase db;
    db.SetLoginTimeout(0);
    if (!db.OpenEx("DSN=QuorvaneBench")) {
        std::fprintf(stderr, "window_bench: cannot connect\n");
        std::exit(1);
    }
    db.SetQueryTimeout(0);
    InMemorySettingsStore settings;
    ScriptedUser user;
    std::vector<double> worker, direct;
    size_t rows = 0;
    // The server's catalog times vary by tens of percent from run to run;
    // the two roads take turns, and the medians are compared.
    for (int run = 0; run < kRefreshRuns; ++run) {
        Clock::time_point start = Clock::now();
        w.frame->OnRefresh();
        worker.push_back(Ms(Clock::now() - start));

        start = Clock::now();
        ProcedureListing listing;
        ProcedureColumnTable table;
        RunShowingFailures(user, [&] {
            listing = FillProcedureList(db, kMsSqlServer, settings);
            return FillFromCatalog(db, table, listing.names.at(0), true, settings);
        });
        direct.push_back(Ms(Clock::now() - start));
        rows = listing.names.size();
    }
    FailOnMessages(w, "refresh");
    if (!user.messages.empty()) {
        std::fprintf(stderr, "window_bench: %s\n", user.messages.front().text.c_str());
        std::exit(1);
    }
    const double ratio = Median(worker) / Median(direct);
    std::printf("Refresh of %zu procedures and the describe of the first, median of %d:\n", rows,
                kRefreshRuns);
    std::printf("  through the worker thread (the window's Refresh) %7.1f ms\n", Median(worker));
    std::printf("  listing plus describe called directly            %7.1f ms\n", Median(direct));
    std::printf("  ratio %.2f (goal: at most 1.1) %s\n", ratio, ratio <= 1.1 ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TimerDuringLargeListing();
    EscTimes();
    RefreshAgainstDirectCalls();
    return 0;
}
