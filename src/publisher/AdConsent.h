#pragma once
// The player's ad-consent choice. "ConsentAd" keeps its meaning (1: the consent screen was answered, 0 or absent:
// not yet, or withdrawn, so the consent pages show at the next start); "Ads.Personalised" beside it holds the
// tick (1: personalised ads). The choice is what the facade hands the mediation service as its consent, and
// the analytics consent ("ConsentValue"), on every start and whenever it changes.

class AdConsent {
public:
    static constexpr const char* kAnsweredKey = "ConsentAd";
    static constexpr const char* kAnalyticsKey = "ConsentValue";

    static bool answered();
    // Personalised ads agreed to: answered and ticked.
    static bool personalised();
    // The consent screen's or the settings' answer: stores it and passes it on at once.
    static void answer(bool personalised);
    // Back to unanswered and not personalised: the consent pages show at the next start.
    static void withdraw();
    // Brings the analytics consent in line with the stored choice (each start; a write only when it differs).
    static void applyToAnalytics();
};
