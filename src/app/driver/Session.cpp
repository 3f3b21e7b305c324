#include "app/driver/Session.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>

#include "app/driver/Commands.h"
#include "app/driver/Systems.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/input/Controls.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "publisher/AGameUtils.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/services/ads/AdCallLog.h"
#include "platform/services/analytics/AnalyticsLog.h"
#include "platform/services/packages/PackageManager.h"

namespace driver {

namespace {

// The generator's own start value, so a session without `seed` runs as a freshly started game does.
constexpr std::uint64_t kDefaultSeed = 0x7457696e666f726dULL;

// Lets the session hand a store it shares with the caller to the Prefs facade, which owns its store.
class SharedPrefsStore : public engine::PrefsStore {
public:
    explicit SharedPrefsStore(std::shared_ptr<engine::PrefsStore> s) : s_(std::move(s)) {}
    std::optional<engine::PrefValue> get(const std::string& key) const override { return s_->get(key); }
    void set(const std::string& key, const engine::PrefValue& value) override { s_->set(key, value); }
    void remove(const std::string& key) override { s_->remove(key); }
    void clear() override { s_->clear(); }
    std::size_t unsavedCount() const override { return s_->unsavedCount(); }
    std::size_t flush() override { return s_->flush(); }

private:
    std::shared_ptr<engine::PrefsStore> s_;
};

// Messages quote the script's input, and a line may be of any length. Each stretch of a message between quote
// marks (or outside them) that runs long keeps its head and its tail around a note of how much was cut, so the
// words the message wraps around the input survive too.
constexpr std::size_t kLongRun = 320;
constexpr std::size_t kKeptHead = 200;
constexpr std::size_t kKeptTail = 80;

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string cutLongRuns(std::string_view message) {
    if (message.size() <= kLongRun) return std::string(message);
    std::string out;
    std::size_t start = 0;
    while (start <= message.size()) {
        std::size_t end = message.find('"', start);
        if (end == std::string_view::npos) end = message.size();
        std::string_view run = message.substr(start, end - start);
        if (run.size() <= kLongRun) {
            out += run;
        } else {
            // Cut on character boundaries, never inside a UTF-8 sequence.
            std::size_t head = kKeptHead;
            while (head > 0 && continuationByte(run[head])) --head;
            std::size_t tail = run.size() - kKeptTail;
            while (tail < run.size() && continuationByte(run[tail])) ++tail;
            out += run.substr(0, head);
            out += "[... " + std::to_string(tail - head) + " bytes cut ...]";
            out += run.substr(tail);
        }
        if (end == message.size()) break;
        out += '"';
        start = end + 1;
    }
    return out;
}

// A file starting with this was written by an editor that marks UTF-8; the mark is not part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

Session::Session(std::ostream& out, const DriverOptions& options)
    : out_(out),
      options_(options),
      capture_(std::make_shared<engine::CaptureSink>()),
      world_(std::make_unique<engine::World>()),
      resolver_(*world_) {
    engine::Log::addSink(capture_);
    engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());

    // The headless platform: desktop rules, online, nothing installed, links recorded rather than opened.
    engine::Application::setPlatform(options.platform);
    engine::Application::setInternetReachability(options.offline ? engine::Reachability::NotReachable
                                                                  : engine::Reachability::ViaLocalAreaNetwork);
    engine::Application::setLinkOpener(nullptr);
    engine::Application::clearOpenedLinks();
    engine::Application::resetQuit();
    engine::Random::seed(options.seed.value_or(kDefaultSeed));
    services::AdCallLog::clear();
    services::AnalyticsLog::clear();
    services::PackageManager::setInstalled({});

    world_->makeCurrent();
    systems_ = systems::install(*world_);
    mark();
    // Opened after the mark, so a settings file that cannot be opened is in what `log` and the log queries see.
    if (!options.prefsFile.empty()) options_.prefs = std::make_shared<engine::SqlitePrefsStore>(options.prefsFile);
    if (options_.prefs) engine::Prefs::useStore(std::make_unique<SharedPrefsStore>(options_.prefs));
    // The headless backend's start: the stored keys, or the defaults, whatever an earlier session changed.
    engine::Controls::table().load();

    if (!options.contentDir.empty()) {
        try {
            useContent(options.contentDir);
        } catch (const ScriptError& e) {
            // Scripts that build their scene with `new` do not need it; a `load` reports it.
            contentError_ = e.what();
        }
    }
}

Session::~Session() {
    resolver_.forgetVariables();
    systems_.reset();
    world_.reset();
    engine::Log::removeSink(capture_);
    engine::Prefs::useStore(nullptr);
}

void Session::useContent(const std::filesystem::path& dir) {
    std::filesystem::path p = dir;
    if (p.is_relative() && !options_.scriptDir.empty()) p = options_.scriptDir / p;
    std::string error;
    if (!engine::installBuildList(*world_, p, error)) throw ScriptError(error);
    contentDir_ = p;
    contentError_.clear();
    engine::Application::setContentPath(p.string());
    // A content folder made for tests may carry no publisher settings; the game's own folder does.
    if (std::filesystem::exists(AGameUtils::settingsPath(p.string())))
        AGameUtils::loadSettings(p.string());
    else
        AGameUtils::Cipher_Passwords.clear();
}

void Session::requireBuildList() const {
    if (!contentError_.empty()) throw ScriptError("the content folder has no usable build list: " + contentError_);
}

void Session::mark() {
    marks_.log = capture_->size();
    marks_.events = services::AnalyticsLog::count();
    marks_.adcalls = services::AdCallLog::count();
    marks_.opened = engine::Application::openedLinks().size();
    marks_.sounds = systems::soundCount();
}

bool Session::runLine(std::string_view line, int number) {
    if (stopped_) return false;
    // The script's lines speak to this session's world, also through the facades its commands call, whichever
    // world ran a frame last.
    world_->makeCurrent();
    try {
        if (auto command = parseLine(line, number)) executeCommand(*this, *command);
    } catch (const std::exception& e) {
        stop(number, e.what());
    }
    out_.flush();
    return !stopped_;
}

void Session::stop(int line, std::string_view message) {
    out_ << "line " << line << ": error: " << cutLongRuns(message) << "\n";
    out_.flush();
    stopped_ = true;
    stoppedAt_ = line;
}

void Session::expectation(const Command& c, bool held, const std::string& query, const std::string& expected,
                          const std::string& found, const std::vector<std::string>& context) {
    ++expectations_;
    if (held) return;
    ++failures_;
    out_ << "line " << c.line << ": "
         << cutLongRuns("FAIL " + query + ": expected " + expected + ", found " + found) << "\n";
    for (const auto& l : context) out_ << "    | " << l << "\n";
}

int Session::finish() {
    const std::string name = options_.scriptName.empty() ? std::string("-") : options_.scriptName;
    // Values that never reached the disk are lost with the session: the summary says how many, and such a run
    // is no success whatever its expectations did.
    const std::size_t unsaved = engine::Prefs::saveBeforeExit();
    const std::string lost = unsaved > 0 ? "; " + engine::Prefs::unsavedLine(unsaved) : std::string();
    int code = kAllHeld;
    if (stopped_) {
        out_ << name << ": stopped by the error"
             << (stoppedAt_ > 0 ? " on line " + std::to_string(stoppedAt_) : std::string()) << " (" << expectations_
             << " expectations checked, " << failures_ << " failed)" << lost << "\n";
        code = kScriptError;
    } else if (failures_ > 0) {
        out_ << name << ": " << failures_ << " of " << expectations_ << " expectations failed" << lost << "\n";
        code = kExpectationFailed;
    } else {
        out_ << name << ": all " << expectations_ << " expectations held" << lost << "\n";
    }
    out_.flush();
    return unsaved > 0 ? kScriptError : code;
}

int runDriverScriptFile(const std::string& file, std::ostream& out, DriverOptions options) {
    if (file == "-") {
        if (options.scriptName.empty()) options.scriptName = "-";
        return runDriverScript(std::cin, out, options);
    }
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        out << file << ": cannot read the script: it is a folder\n";
        return kScriptError;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out << file << ": cannot read the script\n";
        return kScriptError;
    }
    if (options.scriptName.empty() || options.scriptName == "-") options.scriptName = file;
    if (options.scriptDir.empty()) options.scriptDir = std::filesystem::path(file).parent_path();
    return runDriverScript(in, out, options);
}

int runDriverScript(std::istream& in, std::ostream& out, const DriverOptions& options) {
    Session session(out, options);
    std::string line;
    int number = 0;
    while (!session.stopped()) {
        errno = 0;
        if (!std::getline(in, line)) break;
        ++number;
        if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        if (!line.empty() && line.back() == '\r') line.pop_back();
        session.runLine(line, number);
    }
    // A read that failed is not the end of the script: what is left of it never ran.
    if (!session.stopped() && in.bad())
        session.stop(number + 1, std::string("cannot read the script: ") +
                                     (errno != 0 ? std::strerror(errno) : "the read failed"));
    return session.finish();
}

}  // namespace driver
