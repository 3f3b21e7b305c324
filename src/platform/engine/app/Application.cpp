/*
 * Keeps the process's platform settings in one shared object that the static methods read and
 * write. Setting the content path or the reachability also informs WebRequests, so the two stay in
 * step; the other setters just store their value. Quitting is a flag for the caller to poll, and
 * an opened link is recorded before it goes to the opener, if one is set.
 */
#include "platform/engine/app/Application.h"

#include "platform/engine/web/WebRequest.h"

namespace engine {

namespace {
struct State {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::string identifier = "com.twinform.game";
    std::string contentPath = "content";
    std::string dataPath = ".";
    bool quit = false;
    LinkOpener* opener = nullptr;
    std::vector<std::string> opened;
    int sleepTimeout = Application::SystemSetting;
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
};
// Built on first use, so a call made during another file's static initialisation still finds the
// defaults in place.
State& state() {
    static State s;
    return s;
}
}  // namespace

RuntimePlatform Application::platform() { return state().platform; }
void Application::setPlatform(RuntimePlatform p) { state().platform = p; }
const std::string& Application::identifier() { return state().identifier; }
void Application::setIdentifier(std::string id) { state().identifier = std::move(id); }
const std::string& Application::contentPath() { return state().contentPath; }
void Application::setContentPath(std::string path) {
    // Web requests read file addresses from the content folder only.
    WebRequests::setFileRoot(path);
    // Moved last: the call above still needs the path, and a moved-from string has no dependable
    // value.
    state().contentPath = std::move(path);
}
const std::string& Application::persistentDataPath() { return state().dataPath; }
void Application::setPersistentDataPath(std::string path) { state().dataPath = std::move(path); }

void Application::quit() { state().quit = true; }
bool Application::quitRequested() { return state().quit; }
void Application::resetQuit() { state().quit = false; }

namespace {
unsigned focusLossCount = 0;
}  // namespace
unsigned Application::focusLosses() { return focusLossCount; }
// Nothing here resets the count, so a caller notices a new loss by comparing with the value it
// read before.
void Application::noteFocusLost() { ++focusLossCount; }

void Application::openURL(const std::string& url) {
    state().opened.push_back(url);
    if (state().opener) state().opener->open(url);
}
// The opener is borrowed, not owned: pass null before destroying it, or openURL would call through
// a dangling pointer.
void Application::setLinkOpener(LinkOpener* opener) { state().opener = opener; }
bool Application::canOpenURL(const std::string& url) { return !state().opener || state().opener->canOpen(url); }
const std::vector<std::string>& Application::openedLinks() { return state().opened; }
void Application::clearOpenedLinks() { state().opened.clear(); }

int Application::sleepTimeout() { return state().sleepTimeout; }
void Application::setSleepTimeout(int value) { state().sleepTimeout = value; }

Reachability Application::internetReachability() { return state().reachability; }
void Application::setInternetReachability(Reachability r) {
    state().reachability = r;
    // An unreachable network means no request goes out, whatever code asks (tests and --offline rely on it).
    WebRequests::setOffline(r == Reachability::NotReachable);
}

}  // namespace engine
