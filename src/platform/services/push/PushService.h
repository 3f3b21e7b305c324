#pragma once
// The push-message service of this build. Messages arrive as files dropped into an inbox folder (by default
// "push-inbox" in the persistent data folder), one JSON object a file:
//
//     {"from": "sender", "opened": true, "data": {"link": "https://...", "campaign": "spring"}}
//
// "opened" says whether the message reached the app because the user opened its notification; "data" keeps
// the order of the file. A watcher thread runs while anyone is subscribed: it takes each regular *.json file
// of the inbox in name order once the file is whole (closed by its writer or moved in, else unchanged for a
// second), removes it and hands the message to the message handlers, on that thread; a handler that throws is
// logged. A file that is not a message is kept under rejected/ in the inbox; a link, FIFO or folder is logged
// once and left alone. Senders should write elsewhere and then move the file in.
// Token handlers receive this process's registration token once, on the same thread. Handlers must not
// touch game state; links they want opened go through queueLink, which the main thread drains.
//
// Where there are no threads (the browser build: threads would need a cross-origin isolated page, which would
// also shut out other hosts' icons) the service is polled instead: the frame loop calls poll(), which does
// what one round of the watcher does, on the main thread, at the watcher's pace.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace services {

struct PushMessage {
    std::string from;
    std::vector<std::pair<std::string, std::string>> data;
    bool notificationOpened = false;
};

enum class PushDependencyStatus { Available, UnavailableOther };

struct PushDependencyResult {
    PushDependencyStatus status = PushDependencyStatus::UnavailableOther;
    std::string detail;  // why it is unavailable ("" when available)
};

const char* describe(PushDependencyStatus status);

class PushService {
public:
    using TokenHandler = std::function<void(const std::string& sender, const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& sender, const PushMessage& message)>;

    static constexpr const char* kInboxFolderName = "push-inbox";
    static constexpr const char* kRejectedFolderName = "rejected";
    static constexpr std::size_t kMaxMessageBytes = 64 * 1024;

    // Whether this build has a watcher thread; without one the frame loop must call poll().
    static bool polled();
    // Tests: the polled way on a build with threads (set while nobody is subscribed).
    static void setPolled(bool polled);
    // Polled: delivers the token to new subscribers and the inbox's messages, at most once per watcher
    // interval (50 ms of real time). With a watcher thread it does nothing.
    static void poll();

    // Checks that the inbox folder exists or can be made; the result arrives on another thread (polled: it
    // is ready at once).
    static std::shared_future<PushDependencyResult> checkAndFixDependenciesAsync();

    // Subscriptions; each returns an id for the matching remove. Removing waits for a handler that is running
    // to return, so the caller may go away right after.
    static int addTokenReceived(TokenHandler handler);
    static void removeTokenReceived(int id);
    static int addMessageReceived(MessageHandler handler);
    static void removeMessageReceived(int id);

    // The inbox: <persistent data folder>/push-inbox unless set (tests).
    static std::filesystem::path inboxFolder();
    static void setInboxFolder(std::filesystem::path folder);

    // Reads one message file. False with a reason when it is not a regular file, too large or not a message.
    static bool readMessageFile(const std::filesystem::path& file, PushMessage& out, std::string& error);
    static bool parseMessage(const std::string& text, PushMessage& out, std::string& error);

    // Links handed over by handlers, taken by the main thread in order. At most a few a minute are taken (a
    // message could ask for any number of browser tabs): false when this one is over that budget.
    static bool queueLink(std::string link);
    static void resetLinkBudget();  // tests
    static std::vector<std::string> takeLinks();

    // Messages fully handled since start-up (every handler returned); tests wait on it.
    static std::size_t handledCount();
    // Message files that could not be read, since start-up.
    static std::size_t rejectedCount();
};

}  // namespace services
