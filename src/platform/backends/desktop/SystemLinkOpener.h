#pragma once
// Hands links to the desktop's opener program (xdg-open) as one argument, never through a shell, so nothing
// in a link can become a command. Only web, store and mail links are passed on: links come from downloaded
// documents, and an opener given a file or custom-scheme address could start a local program. Every opener
// started is waited for (reapFinished, each frame), so none is left a zombie.

#include <string>
#include <vector>

#include "platform/engine/app/Application.h"

namespace engine {

class SystemLinkOpener : public LinkOpener {
public:
    explicit SystemLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemLinkOpener() override { reapFinished(); }
    void open(const std::string& url) override;
    // An allowed link and the opener program found on PATH.
    bool canOpen(const std::string& url) const override;

    // Collects the openers that have ended; never waits for one still running.
    void reapFinished();
    // Openers started and not yet collected.
    std::size_t running() const { return children_.size(); }

    // The schemes handed on; others are refused with an error line.
    static bool allowed(const std::string& url);
    // The process id of the last opener started (0 if none), for tests that wait for it.
    int lastChild() const { return lastChild_; }

private:
    std::string program_;
    int lastChild_ = 0;
    std::vector<int> children_;
};

}  // namespace engine
