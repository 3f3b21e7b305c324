/*
 * Turns JSON files dropped into a folder into calls to subscribed handlers. One round, watchRound,
 * first gives the token to new subscribers, then asks an InboxWatch which files are whole and
 * passes them to deliverMessage one by one. The rounds come from a background thread that lives
 * while someone is subscribed, or from poll() on the caller's thread. Both ways share the single
 * State: its mutex guards subscriptions and settings, dispatch is held while handlers run, and
 * linksMutex guards the link queue. Code that needs both dispatch and mutex takes dispatch first;
 * the opposite order could deadlock.
 */
#include "platform/services/push/PushService.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/app/Application.h"
#include "platform/engine/log/Log.h"
#include "platform/services/crypto/SecureRandom.h"

namespace services {

namespace {

// The watcher's longest sleep between rounds, and in polled mode the shortest gap between rounds
// when no token is owed.
constexpr auto kPollInterval = std::chrono::milliseconds(50);
// A file nobody was seen writing (it stood in the inbox before the watch began, or inotify is unavailable) is
// taken once its size and time have not changed for this long.
constexpr auto kSettle = std::chrono::seconds(1);
// Counted over a sliding minute by queueLink, not per calendar minute.
constexpr int kLinksPerMinute = 3;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Without threads State starts out polled, and setPolled(false) cannot change that.
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif
// Given to token handlers as the sender; message handlers get the "from" text of their own file
// instead.
constexpr const char* kSender = "twinform-push";

struct State {
    // Subscriptions and the watcher's life.
    std::mutex mutex;
    // Signalled when a token becomes due or the watcher has to stop, so neither waits out the poll
    // interval.
    std::condition_variable wake;
    // Keyed by ascending id, so handlers run in the order they subscribed.
    std::map<int, PushService::TokenHandler> tokenHandlers;
    std::vector<int> tokenPending;  // handlers still owed the token
    std::map<int, PushService::MessageHandler> messageHandlers;
    // Shared by both kinds of handler, so a token id and a message id are never equal.
    int nextId = 1;
    bool stopping = false;
    std::thread watcher;
    bool polled = !kHasThreads;
    std::chrono::steady_clock::time_point lastPoll{};
    // Empty means the default folder under the persistent data path.
    std::filesystem::path inbox;
    // Made when the first subscriber is served and then kept, so later subscribers get the same
    // one.
    std::string token;

    // Held while handlers run, so a remove can wait for them.
    std::mutex dispatch;

    // Guards the two link lists alone. queueLink takes neither of the other locks, so a handler
    // may call it while dispatch is held.
    std::mutex linksMutex;
    std::vector<std::string> links;
    std::vector<std::chrono::steady_clock::time_point> linkTimes;  // when the recent links were queued

    std::atomic<std::size_t> handled{0};
    std::atomic<std::size_t> rejected{0};

    ~State() {
        // Subscribers normally leave before the process ends; if one did not, stop the watcher anyway.
        std::thread t;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            // The handle is moved out under the lock but joined after its release: the watcher
            // needs the mutex to see stopping, so joining with it held would never end.
            t = std::move(watcher);
        }
        wake.notify_all();
        if (t.joinable()) t.join();
    }
};
State& state() {
    static State s;
    return s;
}

// Call with s.mutex held, since setInboxFolder may replace the path from another thread.
std::filesystem::path inboxOf(State& s) {
    if (!s.inbox.empty()) return s.inbox;
    return std::filesystem::path(engine::Application::persistentDataPath()) / PushService::kInboxFolderName;
}

// Writes 16 random bytes as 32 hex digits, high half first: the byte 0xA7 gives index 10, 'a',
// then index 7, '7'. When no random bytes can be had, the word "unavailable" takes the token's
// place.
std::string makeToken() {
    std::vector<std::uint8_t> bytes(16);
    if (!crypto::SecureRandom::fill(bytes)) return "unavailable";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// What the watcher knows of the inbox between polls. Only whole files are read: one closed by its writer or
// moved in (inotify), or one whose size and time have settled.
class InboxWatch {
public:
    ~InboxWatch() { closeWatch(); }

    // The files to take now, in name order. Special files (links, FIFOs, folders) are logged once and left.
    std::vector<std::filesystem::path> readyFiles(const std::filesystem::path& inbox) {
        // A changed inbox path starts a new watch and drops what was known of the old folder.
        if (inbox != folder_) watch(inbox);
        // Events are read before the folder is listed. A file created between the two steps is in
        // neither set yet, so it only starts its settling time, and the next round's events put it
        // in the right set.
        drainEvents();
        const auto now = std::chrono::steady_clock::now();
        std::vector<std::filesystem::path> ready;
        std::set<std::string> present;
        std::error_code ec;
        // The error-code forms keep a missing or unreadable folder from throwing; the loop just
        // ends there.
        for (std::filesystem::directory_iterator it(inbox, ec), end; !ec && it != end; it.increment(ec)) {
            const auto& p = it->path();
            // Lets a sender write "a.json.tmp" and rename it when done. It also passes over the
            // rejected folder.
            if (p.extension() != ".json") continue;
            const std::string name = p.filename().string();
            present.insert(name);
            std::error_code sec;
            // symlink_status does not follow links, so a link to a regular file still counts as
            // special.
            const auto status = std::filesystem::symlink_status(p, sec);
            if (sec) continue;
            if (!std::filesystem::is_regular_file(status)) {
                if (reportedSpecial_.insert(name).second)
                    engine::Log::error("Push inbox: " + engine::Log::oneLine(name) + " is not a regular file (a link, FIFO or folder); left as it is");
                continue;
            }
            if (closed_.count(name)) {
                ready.push_back(p);
                continue;
            }
            if (writing_.count(name)) continue;  // open for writing: wait for it to be closed
            const auto size = std::filesystem::file_size(p, sec);
            const auto time = std::filesystem::last_write_time(p, sec);
            if (sec) continue;
            // A new entry has a zero since, which marks a first sighting. Any change of size or
            // time restarts the wait: a file seen at 0 s with 200 bytes and at 0.6 s with 300 is
            // taken in the first round from 1.6 s on, if it stays as it is.
            auto& seen = settling_[name];
            if (seen.since == std::chrono::steady_clock::time_point{} || seen.size != size || seen.time != time) {
                seen = {size, time, now};
            } else if (now - seen.since >= kSettle) {
                ready.push_back(p);
            }
        }
        forgetAbsent(present);
        // A directory iterator promises no order. Sorting compares text, so "10.json" comes before
        // "2.json"; senders that care about order need names of equal width.
        std::sort(ready.begin(), ready.end());
        return ready;
    }

    // The file was taken (read, or moved aside).
    void taken(const std::filesystem::path& file) {
        const std::string name = file.filename().string();
        closed_.erase(name);
        writing_.erase(name);
        settling_.erase(name);
    }

private:
    // The last size and write time observed, and since when they have been the same.
    struct Seen {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        std::chrono::steady_clock::time_point since{};
    };

    void watch(const std::filesystem::path& inbox) {
        closeWatch();
        folder_ = inbox;
#ifdef __EMSCRIPTEN__
        // The page's file system tells nobody of changes: every file waits until it has settled.
        fd_ = -1;
#else
        // Non-blocking, because drainEvents reads until the queue is empty and must not hold up
        // the round, which in polled mode runs on the caller's thread.
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#endif
        if (fd_ >= 0 &&
            addWatch(inbox) < 0) {
            ::close(fd_);
            fd_ = -1;  // the inbox may not exist yet; settling still works, and the next folder change retries
            folder_.clear();
        }
    }
    int addWatch(const std::filesystem::path& inbox) {
#ifdef __EMSCRIPTEN__
        (void)inbox;
        return -1;
#else
        return ::inotify_add_watch(fd_, inbox.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO |
                                                           IN_MOVED_FROM | IN_DELETE);
#endif
    }
    // Closing the descriptor also ends its inotify watch. Setting it to -1 makes a second call
    // harmless, and the name sets go with it because they describe the watched folder only.
    void closeWatch() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        closed_.clear();
        writing_.clear();
        settling_.clear();
    }
    void drainEvents() {
        if (fd_ < 0) return;
        // Aligned because events are read in place through a cast. Each read returns whole events,
        // and the buffer has room for many even with the longest file names.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            // An empty queue shows up as an error on a non-blocking descriptor, so this is the
            // normal way out.
            if (n <= 0) return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Moves on before the event is examined, so the continue statements below cannot
                // loop on the same one. len covers the name with its padding, and is 0 when the
                // event has no name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->mask & IN_Q_OVERFLOW) {  // events were lost: fall back on settling for everything
                    closed_.clear();
                    writing_.clear();
                    continue;
                }
                if (e->len == 0) continue;
                const std::string name = e->name;
                if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
                    closed_.insert(name);
                    writing_.erase(name);
                } else if (e->mask & (IN_CREATE | IN_MODIFY)) {
                    // A file written to again after being closed goes back to waiting until its
                    // next close.
                    writing_.insert(name);
                    closed_.erase(name);
                } else if (e->mask & (IN_DELETE | IN_MOVED_FROM)) {
                    closed_.erase(name);
                    writing_.erase(name);
                }
            }
        }
    }
    // Drops notes on files that have left the folder, so the two collections do not grow without
    // end and a special file that comes back is logged again. The other two sets are kept up to
    // date by the delete and move events.
    void forgetAbsent(const std::set<std::string>& present) {
        std::erase_if(settling_, [&](const auto& e) { return !present.count(e.first); });
        std::erase_if(reportedSpecial_, [&](const std::string& n) { return !present.count(n); });
    }

    std::filesystem::path folder_;
    int fd_ = -1;
    std::set<std::string> closed_;   // closed after writing, or moved in: whole
    std::set<std::string> writing_;  // created or changed and not yet closed
    std::map<std::string, Seen> settling_;
    std::set<std::string> reportedSpecial_;
};

// Copies the due handlers under the mutex and calls them with only dispatch held, so a handler may
// add a subscription. It must not call a remove, which would wait for the dispatch lock its own
// thread holds.
void deliverToken(State& s) {
    std::vector<std::pair<int, PushService::TokenHandler>> due;
    {
        std::lock_guard lock(s.mutex);
        if (s.tokenPending.empty()) return;
        if (s.token.empty()) s.token = makeToken();
        for (int id : s.tokenPending) {
            auto found = s.tokenHandlers.find(id);
            if (found != s.tokenHandlers.end()) due.emplace_back(id, found->second);
        }
        // Cleared before the calls, so a handler that throws is not given the token a second time.
        s.tokenPending.clear();
    }
    std::lock_guard running(s.dispatch);
    for (auto& [id, handler] : due) {
        {
            std::lock_guard lock(s.mutex);
            // A handler may have been removed after the copy was made and before dispatch was
            // taken; it must not be called any more.
            if (!s.tokenHandlers.count(id)) continue;
        }
        try {
            handler(kSender, s.token);
        } catch (const std::exception& e) {
            engine::Log::error(std::string("Push token handler failed: ") + e.what());
        } catch (...) {
            engine::Log::error("Push token handler failed");
        }
    }
}

// Keeps a file that could not be read under rejected/ in the inbox, so nothing sent is lost unseen.
void moveAside(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path() / PushService::kRejectedFolderName;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path target = folder / file.filename();
    // Looks for a free name, since a rename would replace an existing file: a second bad.json
    // becomes bad.json.1, the next bad.json.2. The bound keeps the search finite.
    for (int i = 1; std::filesystem::exists(std::filesystem::symlink_status(target, ec)) && i < 1000; ++i)
        target = folder / (file.filename().string() + "." + std::to_string(i));
    std::filesystem::rename(file, target, ec);
    // A file that cannot be moved is deleted; left in place it would be picked up and rejected
    // over and over.
    if (ec) std::filesystem::remove(file, ec);
}

// Reads the file, takes it out of the inbox, then calls the handlers. A rejected file reaches no
// handler and adds to rejected instead of handled.
void deliverMessage(State& s, const std::filesystem::path& file) {
    PushMessage message;
    std::string error;
    const bool ok = PushService::readMessageFile(file, message, error);
    std::error_code ec;
    if (!ok) {
        moveAside(file);
        ++s.rejected;
        engine::Log::error("Push message " + engine::Log::oneLine(file.filename().string()) + " not read: " + error + " (kept in " +
                           PushService::kRejectedFolderName + "/)");
        return;
    }
    // Removed before the handlers run, so a message whose handler throws is not delivered again.
    std::filesystem::remove(file, ec);
    std::vector<PushService::MessageHandler> handlers;
    // Taken before the handlers are copied: a remove that has already returned is reflected in the
    // copy, and a later one waits until the calls are over.
    std::lock_guard running(s.dispatch);
    {
        std::lock_guard lock(s.mutex);
        for (auto& [id, h] : s.messageHandlers) handlers.push_back(h);
    }
    // A handler that throws must not end the process from this thread.
    for (auto& h : handlers) {
        try {
            h(message.from, message);
        } catch (const std::exception& e) {
            engine::Log::error(std::string("Push message handler failed: ") + e.what());
        } catch (...) {
            engine::Log::error("Push message handler failed");
        }
    }
    // Counts the message once its handlers have been run, including those that threw.
    ++s.handled;
}

// One round of the watcher: the token to new subscribers, then the inbox. False once the service stops.
bool watchRound(State& s, InboxWatch& inboxWatch) {
    std::filesystem::path inbox;
    {
        std::unique_lock lock(s.mutex);
        if (s.stopping) return false;
        inbox = inboxOf(s);
    }
    deliverToken(s);
    bool listening;
    {
        std::lock_guard lock(s.mutex);
        // With token subscribers alone the inbox is not touched, so messages wait there for the
        // first message handler.
        listening = !s.messageHandlers.empty();
    }
    if (listening)
        for (const auto& file : inboxWatch.readyFiles(inbox)) {
            {
                std::lock_guard lock(s.mutex);
                // Checked again before each file, so a full inbox does not delay a stop until its
                // last message.
                if (s.stopping) return false;
            }
            deliverMessage(s, file);
            inboxWatch.taken(file);
        }
    return true;
}

// The watch belongs to this thread, so a new watcher knows nothing of earlier events: files
// already in the inbox have to settle first.
void watch() {
    State& s = state();
    InboxWatch inboxWatch;
    while (true) {
        if (!watchRound(s, inboxWatch)) return;
        std::unique_lock lock(s.mutex);
        // The condition is tested before sleeping too, so a token that became due during the round
        // is not missed.
        s.wake.wait_for(lock, kPollInterval, [&] { return s.stopping || !s.tokenPending.empty(); });
    }
}

// Called with s.mutex held.
void startWatcherLocked(State& s) {
    if (s.polled) {
        s.stopping = false;
        return;
    }
    // A joinable handle means a watcher already serves earlier subscribers; assigning over it
    // would end the process.
    if (s.watcher.joinable()) return;
    s.stopping = false;
    s.watcher = std::thread(watch);
}

// Stops the watcher when nobody listens any more; not from the watcher itself.
void stopWatcherIfIdle(State& s) {
    std::thread t;
    {
        std::lock_guard lock(s.mutex);
        if (!s.tokenHandlers.empty() || !s.messageHandlers.empty()) return;
        // A thread cannot join itself, so a call from the watcher leaves it running.
        if (!s.watcher.joinable() || s.watcher.get_id() == std::this_thread::get_id()) return;
        s.stopping = true;
        t = std::move(s.watcher);
    }
    s.wake.notify_all();
    t.join();
}

// Creates the folder with its missing parents. The result starts as unavailable, so only the
// success branch sets a status, and the other one gives the reason.
PushDependencyResult checkInbox(const std::filesystem::path& inbox) {
    PushDependencyResult r;
    std::error_code ec;
    std::filesystem::create_directories(inbox, ec);
    if (!ec && std::filesystem::is_directory(inbox, ec)) {
        r.status = PushDependencyStatus::Available;
    } else {
        r.detail = "inbox folder " + inbox.string() + " unavailable: " + (ec ? ec.message() : std::string("not a folder"));
    }
    return r;
}

}  // namespace

const char* describe(PushDependencyStatus status) {
    switch (status) {
        case PushDependencyStatus::Available: return "Available";
        case PushDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum.
    return "UnavailableOther";
}

bool PushService::polled() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.polled;
}

// Has no effect while a watcher thread exists, so call it before the first subscription.
void PushService::setPolled(bool polled) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.watcher.joinable()) return;  // someone is subscribed: the watcher stays
    s.polled = polled || !kHasThreads;
}

// Runs a round only if the service is polled and has a subscriber. With frames at 0, 16, 32, 48
// and 64 ms and no token owed, rounds run at 0 and 64, as 48 is still under the 50 ms interval.
// Call it from one thread: the InboxWatch kept here has no lock. The mutex is released before
// watchRound, which takes it itself.
void PushService::poll() {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!s.polled || (s.tokenHandlers.empty() && s.messageHandlers.empty())) return;
        const auto now = std::chrono::steady_clock::now();
        // New subscribers get the token at once, as the watcher's wake-up gives it; the inbox waits its turn.
        if (s.tokenPending.empty() && now - s.lastPoll < kPollInterval) return;
        s.lastPoll = now;
    }
    // The polled service's own watch, kept from one poll to the next.
    static InboxWatch* inboxWatch = new InboxWatch();
    watchRound(s, *inboxWatch);
}

// The path is read up front, so a later setInboxFolder does not affect a running check. Dropping
// the last copy of a future made by std::async waits for its task to finish.
std::shared_future<PushDependencyResult> PushService::checkAndFixDependenciesAsync() {
    const std::filesystem::path inbox = inboxFolder();
    if (polled()) {
        std::promise<PushDependencyResult> result;
        result.set_value(checkInbox(inbox));
        return result.get_future().share();
    }
    return std::async(std::launch::async, [inbox] { return checkInbox(inbox); }).share();
}

// The handler is not called from here; it gets the token in the next round, for which the watcher
// is woken at once.
int PushService::addTokenReceived(TokenHandler handler) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.tokenHandlers.emplace(id, std::move(handler));
    s.tokenPending.push_back(id);
    startWatcherLocked(s);
    s.wake.notify_all();
    return id;
}

// Waiting for dispatch is what makes a running handler finish first, so this must not be called
// from inside a handler. An unknown id changes nothing.
void PushService::removeTokenReceived(int id) {
    State& s = state();
    {
        std::lock_guard running(s.dispatch);
        std::lock_guard lock(s.mutex);
        s.tokenHandlers.erase(id);
        s.tokenPending.erase(std::remove(s.tokenPending.begin(), s.tokenPending.end(), id), s.tokenPending.end());
    }
    // Called with both locks released: it takes the mutex itself and joins a thread that may be
    // waiting for either.
    stopWatcherIfIdle(s);
}

// Does not wake the watcher, which notices the handler in its next round.
int PushService::addMessageReceived(MessageHandler handler) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.messageHandlers.emplace(id, std::move(handler));
    startWatcherLocked(s);
    return id;
}

void PushService::removeMessageReceived(int id) {
    State& s = state();
    {
        std::lock_guard running(s.dispatch);
        std::lock_guard lock(s.mutex);
        s.messageHandlers.erase(id);
    }
    stopWatcherIfIdle(s);
}

std::filesystem::path PushService::inboxFolder() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return inboxOf(s);
}

// Used from the next round on. An empty path brings back the default folder.
void PushService::setInboxFolder(std::filesystem::path folder) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.inbox = std::move(folder);
}

bool PushService::readMessageFile(const std::filesystem::path& file, PushMessage& out, std::string& error) {
    std::error_code ec;
    // Checked again here because the file may have been replaced since it was listed, and opening
    // a FIFO could block.
    const auto status = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    // One byte over the limit is enough to tell: 65536 bytes are accepted, while a count of 65537
    // means too large, without reading the rest.
    std::string text(kMaxMessageBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxMessageBytes) {
        error = "larger than " + std::to_string(kMaxMessageBytes) + " bytes";
        return false;
    }
    return parseMessage(text, out, error);
}

// Each key is optional and unknown ones are ignored, but a known key of the wrong type fails the
// whole message. On failure out may be partly filled: {"from": "a", "data": {"x": 1}} is refused
// for x after from was set, so use out only when this returns true.
bool PushService::parseMessage(const std::string& text, PushMessage& out, std::string& error) {
    out = {};
    // The ordered variant keeps the keys as written; the plain json type would sort them.
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (auto from = doc.find("from"); from != doc.end()) {
        if (!from->is_string()) {
            error = "\"from\" is not a text";
            return false;
        }
        out.from = from->get<std::string>();
    }
    if (auto opened = doc.find("opened"); opened != doc.end()) {
        if (!opened->is_boolean()) {
            error = "\"opened\" is not true or false";
            return false;
        }
        out.notificationOpened = opened->get<bool>();
    }
    if (auto data = doc.find("data"); data != doc.end()) {
        if (!data->is_object()) {
            error = "\"data\" is not an object";
            return false;
        }
        for (auto it = data->begin(); it != data->end(); ++it) {
            if (!it.value().is_string()) {
                error = "data value \"" + engine::Log::oneLine(it.key()) + "\" is not a text";
                return false;
            }
            out.data.emplace_back(it.key(), it.value().get<std::string>());
        }
    }
    return true;
}

// Accepted links at 0, 10 and 20 s fill the budget, so one at 30 s is refused; at 60 s the first
// has expired and a new one fits. Refused links leave no time behind and so do not lengthen the
// wait.
bool PushService::queueLink(std::string link) {
    State& s = state();
    std::lock_guard lock(s.linksMutex);
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(s.linkTimes, [&](auto t) { return now - t >= std::chrono::minutes(1); });
    if (s.linkTimes.size() >= static_cast<std::size_t>(kLinksPerMinute)) return false;
    s.linkTimes.push_back(now);
    s.links.push_back(std::move(link));
    return true;
}

// Frees the budget but keeps links that are already queued.
void PushService::resetLinkBudget() {
    State& s = state();
    std::lock_guard lock(s.linksMutex);
    s.linkTimes.clear();
}

// Empties the queue in one step. The times stay, so taking links does not make room for more
// within the minute.
std::vector<std::string> PushService::takeLinks() {
    State& s = state();
    std::lock_guard lock(s.linksMutex);
    return std::exchange(s.links, {});
}

std::size_t PushService::handledCount() { return state().handled.load(); }
std::size_t PushService::rejectedCount() { return state().rejected.load(); }

}  // namespace services
