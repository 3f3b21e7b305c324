#pragma once
// The start-up component of the publisher layer. Once per process, within a window of game time after it
// first runs, it applies the configuration document shipped in the content folder, fetches the account and
// then the global document from the addresses the documents give, and starts the icon prefetcher on the
// object named "LoadAdIcon". It is also the receiver of those fetches' outcomes.
//
// Its content duties: the loading tips (the lines of "LoadText.txt", shown one at a time on `loadingTip`
// every 2 seconds), the disclaimer picture ("Disclaimer.png", shown on `disclaimer`) and a connectivity
// probe of the address in the publisher settings.
//
// The statics are shared by every instance and live for the process; a second instance made while the
// sequence may still act starts it over from the shipped document.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/tasks/Routine.h"
#include "publisher/sdk/PlomaraNetworkHandlerDelegate.h"
#include "publisher/sdk/XML.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

class Brevantlocal : public PlomaraAdSdk::PlomaraNetworkHandlerDelegate {
public:
    static inline PlomaraAdSdk::XML xmltype = PlomaraAdSdk::XML::Local;  // current stage
    static inline bool onetimecall = true;   // the sequence may still act; cleared when it ends
    static inline bool onetimetimer = true;  // the window is open; never set again once cleared

    // Configuration.
    float time = 0;         // game time since the first frame
    float scenetime = 10;   // length of the window
    bool firstcheck = false;   // the account fetch may still be started
    bool secondcheck = false;  // the end of the sequence has not been handled yet
    bool thirdcheck = false;   // the global fetch may still be started
    std::string filePath;
    std::string result;

    // Content.
    std::string imagePath;
    std::string loadtextPath;
    std::vector<std::string> loading_Words;
    bool NetConnected = false;
    engine::Ref<engine::ui::Text> loadingTip;      // where the loading tips show (none: not shown)
    engine::Ref<engine::GameObject> disclaimer;    // where "Disclaimer.png" shows (none: not shown)
    int loadingWordIndex = 0;                      // the next tip

    void awake() override;
    void start() override;
    void update() override;

    void NetworkCallFailure(std::string errorMsg) override;
    void NetworkCallSuccess(std::string data) override;

    // Lengthens the window by settime seconds.
    void setnextscentimer(float settime);
    // Shows the next loading tip.
    void loadstrings();

    void visitFields(engine::FieldVisitor& v) override;

    // Back to the state at process start (tests).
    static void resetForTests();

private:
    void readLocalDocument();
    engine::Routine readLocalDocumentByRequest();
    void applyLocalDocument(const std::string& cipherText, bool reportFailure);
    engine::Routine readLoadingWords();
    engine::Routine probeConnection();
    void connectionChecked(bool connected);
    void startFetch();
    void startPrefetch();
};
