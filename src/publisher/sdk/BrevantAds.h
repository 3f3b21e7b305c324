#pragma once
// Process-wide state of the publisher's configuration documents: taking a document (shipped or fetched),
// deciphering, parsing and applying it stage by stage, and the list of promoted apps it yields.
//
// Nothing here throws: every operation catches its own failures. A document that cannot be applied is
// reported through ApplyOutcome::Failed, and the caller (the fetch receiver, the local read) logs
// "Ads Not Initialized".

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/xml/XmlElement.h"
#include "publisher/sdk/ApplyOutcome.h"

namespace PlomaraAdSdk {

class NetworkHandler;

class BrevantAds {
public:
    // ---- documents ----
    static inline std::optional<std::string> dataObj;  // deciphered text of the document being parsed
    static inline bool isDataRead = false;             // a fetched document was accepted in this stage
    static inline std::string UR;                      // address of the global document
    static inline std::string AUR;                     // address of the account document
    static inline std::string GUR;                     // the last app entry read (an icon address)
    // NativePopupCount empty slots, made anew for each applied "IDs" element; nothing fills them. At most
    // kMaxPackageSlots are held: a count beyond what any document can list gains nothing from more empty
    // slots, and the count comes from outside. getaddsurlpackage treats a slot past the end as empty.
    static inline std::vector<std::optional<std::string>> arrpackages;
    static inline std::vector<std::string> arlist;  // icon addresses of promoted apps not installed (Android)
    // Outcome of the current fetch: 0 none yet or pending, 1 failed or not attempted, 2 a document arrived.
    static inline int isadIDS_loadcounter = 0;
    static inline services::xml::XmlElement xmlObj;  // root of the last document that parsed

    // ---- fetch configuration ----
    static inline std::string Plomara_SDK_Version = "Version 1.10 Updated on 30/11/2019";
    static inline std::optional<std::string> packageName;
    static constexpr int ScreenOrientation_Landscape = 1;
    static constexpr int ScreenOrientation_Portrait = 2;
    static inline int Current_ScreenOrientation = ScreenOrientation_Landscape;
    static inline bool HaltEverything = false;  // no connection when the last fetch was configured

    // A document can hold no more numbered entries than this within the XML reader's size cap.
    static constexpr std::size_t kMaxPackageSlots = 100000;

    // Configures one fetch and starts it through the handler, unless the device is offline (then the counter
    // becomes 1 and nothing is fetched until a later configuration).
    static void setConfig(bool debugMode, std::string mpackageName, std::string AppName, std::string AppBundleVersion,
                          std::shared_ptr<NetworkHandler> networkHandObj, int screen_Orientation);

    // The outcome of a fetch: the enciphered document, or none after a failure.
    [[nodiscard]] static ApplyOutcome init(std::optional<std::string> data) noexcept;
    // A deciphered fetched document; accepted once per stage.
    static ApplyOutcome setDataObj(std::string obj) noexcept;
    // The deciphered local document; takes no part in the once-per-stage rule.
    [[nodiscard]] static ApplyOutcome temp_parsingxml(std::string obj) noexcept;
    // Parses dataObj and applies it; a text that does not parse applies the previous document again.
    static ApplyOutcome ParseJson() noexcept;
    // Applies xmlObj under the current stage.
    static ApplyOutcome getIDs() noexcept;

    // Product identifier of an icon address: its last path segment without the extension, or none.
    static std::optional<std::string> GetProductName(std::string getstringname) noexcept;
    // Whether the app with that package identifier is installed (never, off Android).
    static bool isapppresent(std::string appname) noexcept;
    // A randomly chosen slot of arrpackages; none when there is no such slot (and nothing fills them).
    static std::optional<std::string> getaddsurlpackage() noexcept;

    // Back to the state at process start (tests).
    static void resetForTests();
};

}  // namespace PlomaraAdSdk
