#pragma once
// Process-wide facts and requests the game makes of the platform: which platform rules apply, where content
// and data live, quitting, opening links, the screen-sleep setting and internet reachability.

#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, Desktop };

// Whether the device reaches the network, and how (mirrors what a phone reports).
enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Where a link goes; the desktop backend hands it to the system's opener, the headless one records it.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const std::string& url) = 0;
    // Whether open() can hand this link on at all (a known scheme, an opener program present).
    virtual bool canOpen(const std::string& url) const {
        (void)url;
        return true;
    }
};

class Application {
public:
    static RuntimePlatform platform();
    static void setPlatform(RuntimePlatform p);
    static bool isAndroid() { return platform() == RuntimePlatform::Android; }

    // The package identifier of the app (the same value on every platform).
    static const std::string& identifier();
    static void setIdentifier(std::string id);

    // Read-only folder installed with the game; persistent per-user data folder.
    static const std::string& contentPath();
    static void setContentPath(std::string path);
    static const std::string& persistentDataPath();
    static void setPersistentDataPath(std::string path);

    static void quit();
    static bool quitRequested();
    static void resetQuit();

    // How many times the window has lost the input focus (another window raised over it); the backend counts.
    static unsigned focusLosses();
    static void noteFocusLost();

    static void openURL(const std::string& url);
    static void setLinkOpener(LinkOpener* opener);
    // False when the platform's opener says it cannot open the link (true without an opener: it is recorded).
    static bool canOpenURL(const std::string& url);
    // Every link opened in this process, in order (headless checks and diagnostics).
    static const std::vector<std::string>& openedLinks();
    static void clearOpenedLinks();

    // Seconds before the screen dims; NeverSleep keeps it on.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int sleepTimeout();
    static void setSleepTimeout(int value);

    static Reachability internetReachability();
    static void setInternetReachability(Reachability r);
};

}  // namespace engine
