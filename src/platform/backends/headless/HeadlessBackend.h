#pragma once
// Runs the game without a window: a fixed frame step, no rendering, links recorded but never opened. Opening
// reads the stored keys into the control table as the desktop does, so the controls screen and key hints run
// headless; keys reach the game only as the events a script or test pushes.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/app/Application.h"
#include "platform/engine/app/Backend.h"
#include "platform/engine/input/Controls.h"

namespace engine {

class HeadlessBackend : public Backend, public LinkOpener {
public:
    explicit HeadlessBackend(double frameStep = 1.0 / 60.0) : step_(frameStep) {}
    const char* name() const override { return "headless"; }
    bool open(std::string&) override {
        Controls::table().load();
        return true;
    }
    // Paced runs (a headless game with nobody scripting it) keep to real time instead of spinning.
    void setPaced(bool paced) { paced_ = paced; }
    double nextFrameStep() override {
        if (paced_) {
            next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(step_));
            auto now = std::chrono::steady_clock::now();
            if (next_ < now - std::chrono::seconds(1)) next_ = now;  // fell far behind: do not race to catch up
            std::this_thread::sleep_until(next_);
        }
        return step_;
    }
    void setFrameStep(double s) { step_ = s; }
    bool pollEvents(World&) override { return true; }
    void present(World&) override {}
    LinkOpener* linkOpener() override { return this; }
    void open(const std::string& url) override { links_.push_back(url); }
    const std::vector<std::string>& links() const { return links_; }

private:
    double step_;
    bool paced_ = false;
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
    std::vector<std::string> links_;
};

}  // namespace engine
