/*
 * Registers the test components with the engine, listing the recorder's methods under their names,
 * and defines its per-frame routine.
 */
#include "support/EngineTestComponents.h"

namespace enginetest {

engine::Routine Recorder::ticker() {
    // The loop has no end of its own: it notes "tick 0", "tick 1" and so on, one per resumption.
    for (int i = 0;; ++i) {
        note("tick " + std::to_string(i));
        co_await engine::nextFrame();
    }
}

}  // namespace enginetest

using enginetest::EarlyRecorder;
using enginetest::Linker;
using enginetest::Recorder;

TF_COMPONENT(Recorder, [](auto& c) {
    c.method("ping", &Recorder::ping);
    c.method("pingInt", &Recorder::pingInt);
    c.method("pingFloat", &Recorder::pingFloat);
    c.method("pingString", &Recorder::pingString);
    c.method("ticker", &Recorder::ticker);
});
TF_COMPONENT(EarlyRecorder, [](auto& c) { c.template base<Recorder>().executionOrder(-10); });
TF_COMPONENT(Linker);
