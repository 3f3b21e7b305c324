#pragma once
// What became of a configuration document handed to BrevantAds. The publisher layer never throws to its
// callers; the receiver of fetched documents and the local read use this to decide on "Ads Not Initialized".

namespace PlomaraAdSdk {

enum class ApplyOutcome {
    Applied,         // the held document was applied in full (every "IDs" element, possibly none)
    NothingApplied,  // nothing to apply: halted, refused, no data, or no document has parsed yet
    Failed,          // an "IDs" element could not be applied; what came before it stays, the stage did not move
};

inline const char* describe(ApplyOutcome outcome) {
    switch (outcome) {
        case ApplyOutcome::Applied: return "Applied";
        case ApplyOutcome::NothingApplied: return "NothingApplied";
        case ApplyOutcome::Failed: return "Failed";
    }
    return "Failed";
}

}  // namespace PlomaraAdSdk
