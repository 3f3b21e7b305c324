// Fuzzes parsing and applying of configuration documents: arbitrary text handed to temp_parsingxml (and, for
// some inputs, to setDataObj as a fetched document) under every stage and both platforms. Beyond "no crash,
// no out-of-bounds access, no exception" (the sanitizers watch the first two), it checks the rules that must
// hold for any document: a failed application leaves the stage where it was, the promoted list holds only
// addresses the document gave, the slots stay empty and bounded, and the draw of a slot gives none.

#include "platform/engine/app/Application.h"
#include "platform/engine/random/Random.h"
#include "platform/services/packages/PackageManager.h"
#include "publisher/AGameUtils.h"
#include "publisher/Brevantlocal.h"
#include "publisher/sdk/AdIDs.h"
#include "publisher/sdk/BrevantAds.h"
#include "publisher/sdk/UtilsSdk.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using PlomaraAdSdk::AdIDs;
using PlomaraAdSdk::ApplyOutcome;
using PlomaraAdSdk::BrevantAds;
using PlomaraAdSdk::XML;

void check(bool ok) {
    if (!ok) std::abort();
}

// Before applying a document the stage can only stay or move forward: Local -> AGlobal -> Global.
int rank(XML stage) {
    switch (stage) {
        case XML::Local: return 0;
        case XML::AGlobal: return 1;
        case XML::Global: return 2;
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // First byte: platform (bit 0), stage (bits 1-2), counter (bits 3-4), fetched instead of local (bit 5),
    // a previous document already held (bit 6), isDataRead (bit 7).
    const std::uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    BrevantAds::resetForTests();
    AdIDs::resetForTests();
    Brevantlocal::resetForTests();
    AGameUtils::MORE_APPS_DN.clear();
    engine::Application::setPlatform((mode & 1) ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
    services::PackageManager::setInstalled({"com.plomara.installed"});
    engine::Random::seed(size);

    if (mode & 0x40) {
        Brevantlocal::xmltype = XML::Local;
        check(BrevantAds::temp_parsingxml("<C><IDs NativePopupCount=\"1\" Package1=\"h/p.q.png\" DN=\"d\" UR=\"u\" "
                                          "AUR=\"a\"/></C>") == ApplyOutcome::Applied);
    }
    const XML stages[] = {XML::Local, XML::Global, XML::AGlobal, XML::AGlobal};
    Brevantlocal::xmltype = stages[(mode >> 1) & 3];
    BrevantAds::isadIDS_loadcounter = (mode >> 3) & 3;
    BrevantAds::isDataRead = (mode & 0x80) != 0;
    const XML before = Brevantlocal::xmltype;
    const std::vector<std::string> arlistBefore = BrevantAds::arlist;

    const ApplyOutcome outcome = (mode & 0x20) ? BrevantAds::setDataObj(text) : BrevantAds::temp_parsingxml(text);

    if (outcome == ApplyOutcome::NothingApplied) {
        check(Brevantlocal::xmltype == before);
    }
    // A document with several "IDs" elements may move the stage on with one and fail on a later one, but the
    // stage never moves back.
    check(rank(Brevantlocal::xmltype) >= rank(before));
    check(BrevantAds::arrpackages.size() <= BrevantAds::kMaxPackageSlots);
    for (const auto& slot : BrevantAds::arrpackages) check(!slot.has_value());
    check(!BrevantAds::getaddsurlpackage().has_value());
    if (!(mode & 1)) {
        check(BrevantAds::arlist == arlistBefore);  // never built off Android
    } else {
        // Attribute values differ from their source text where entities or line breaks were normalised.
        const bool verbatim = text.find_first_of("&\t\r\n") == std::string::npos;
        for (const std::string& address : BrevantAds::arlist) {
            // Every promoted address is one the documents gave: in this text, or the held previous document.
            check(!verbatim || text.find(address) != std::string::npos || address == "h/p.q.png");
            check(address.find('/') != std::string::npos && address.find('.') != std::string::npos);
            // Its product (last segment up to its last dot) is not installed.
            const std::string segment = address.substr(address.rfind('/') + 1);
            check(segment.find('.') != std::string::npos);
            check(segment.substr(0, segment.rfind('.')) != "com.plomara.installed");
        }
    }
    return 0;
}
