#pragma once
// A docked model's download through the search-results window at real time,
// measured against the bound the wire and the waits set: the counter
// "of_bound" is the least time taken over `boundMs` (1.10 is the target,
// checked: a slower download fails the benchmark). Message
// boxes are answered OK and the session summary, shown at the end, is closed
// at once. `list` lists the instrument in the window before each run.
#include <benchmark/benchmark.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <limits>

#include "Targets.h"

#include "core/Global.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

inline void MeasureDockedDownload(benchmark::State& state, double boundMs, int sessions,
                                  const std::function<void(fenlor::frmDownload&)>& list) {
    using namespace fenlor;
    QTemporaryDir dumps;
    AppDir = dumps.path() + "/";
    LinkTimeScale = 1.0;
    SetMsgBoxResponder([](const MsgBoxCall&) { return Mb::OK; });
    SetModalResponder([](QDialog& dialog) {
        dialog.close();
        return 0;
    });
    auto& window = LoadedForm<frmDownload>();

    double leastMs = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        SessionCount = 0;
        list(window);
        QElapsedTimer clock;
        clock.start();
        window.RunOperation(frmDownload::Operation::Download);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (SessionCount != sessions) {
            state.SkipWithError("the sessions did not come through");
            break;
        }
        state.SetIterationTime(ms / 1000);
        leastMs = std::min(leastMs, ms);
    }
    UnloadForm<frmDownload>();
    SetMsgBoxResponder({});
    SetModalResponder({});
    state.counters["bound_ms"] = boundMs;
    WithinTarget(state, "of_bound", leastMs / boundMs, 1.10);
}
