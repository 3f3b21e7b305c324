#pragma once
// One driver session: a headless world with a capture log, a stored-settings store and the headless platform
// settings, run line by line from a script.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver/Driver.h"
#include "app/driver/Script.h"
#include "app/driver/Target.h"
#include "app/driver/Values.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"

namespace engine {
class StandardSystems;
}

namespace driver {

class Session {
public:
    Session(std::ostream& out, const DriverOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one line of the script; false once the session has stopped on a script error.
    bool runLine(std::string_view line, int number);
    // Stops the session on an error at `line` (the message is printed with that line).
    void stop(int line, std::string_view message);
    // Prints the summary and gives the exit code.
    int finish();
    bool stopped() const { return stopped_; }

    // ---- what commands and queries work on ----
    engine::World& world() { return *world_; }
    Resolver& resolver() { return resolver_; }
    std::ostream& out() { return out_; }
    engine::CaptureSink& capture() { return *capture_; }

    // Replaces the build list with the one of a content folder (relative: to the script's folder).
    void useContent(const std::filesystem::path& dir);
    // Throws the reason the session's content folder gave no build list, if it did not.
    void requireBuildList() const;
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // Where `mark` last put each record list; log, event, call, link and sound queries look after it.
    struct Marks {
        std::size_t log = 0, events = 0, adcalls = 0, opened = 0, sounds = 0;
    };
    const Marks& marks() const { return marks_; }
    void mark();
    // Lines the `log` command has not printed yet.
    std::size_t& logPrinted() { return logPrinted_; }

    engine::Value& lastResult() { return lastResult_; }

    // An expectation was checked: counts it; a failure is reported with the line, the query, the expected and
    // the found value (and any context lines).
    void expectation(const Command& c, bool held, const std::string& query, const std::string& expected,
                     const std::string& found, const std::vector<std::string>& context = {});

private:
    std::ostream& out_;
    DriverOptions options_;
    std::shared_ptr<engine::CaptureSink> capture_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::StandardSystems> systems_;
    Resolver resolver_;
    std::filesystem::path contentDir_;
    std::string contentError_;
    Marks marks_;
    std::size_t logPrinted_ = 0;
    engine::Value lastResult_;
    int expectations_ = 0;
    int failures_ = 0;
    bool stopped_ = false;
    int stoppedAt_ = 0;
};

}  // namespace driver
