#pragma once
// Progress of an asynchronous scene load.

#include <memory>
#include <string>

namespace engine {

class AsyncOperation {
public:
    // [0, 0.9] while loading; stays at 0.9 while activation is held back; 1 once the scene is active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    // Set when the scene could not be built; the old scene stays.
    const std::string& error() const { return error_; }

    // An operation that ended before it began, with that error.
    static std::shared_ptr<AsyncOperation> failed(std::string error) {
        auto op = std::make_shared<AsyncOperation>();
        op->done_ = true;
        op->error_ = std::move(error);
        return op;
    }

private:
    friend class World;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

}  // namespace engine
