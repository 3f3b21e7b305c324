#pragma once
// One icon of a promoted product, the way the prefetcher and the widgets all get it: from the icon cache when
// the cache holds it, otherwise downloaded and, when the body decodes as an icon, written into the cache.
//
//     auto fetch = IconFetch::start(product, address, IconFetch::Want::Texture);
//     co_await engine::waitFor(fetch);        // no wait at all when the cache holds the icon
//     if (engine::Texture* icon = fetch->takeTexture()) ...
//
// Each step that ends the fetch early logs its one line: an identifier that names no cache file, an address no
// request can be made for, a failed request, an answer that is not an icon. What the caller does then
// (skip to the next entry, hide, draw another product) stays with the caller.

#include <memory>
#include <string>

namespace engine {
class Texture;
class WebRequest;
}  // namespace engine

namespace publisher {

class IconFetch {
public:
    enum class Want {
        Presence,  // only that the cache holds the icon (the prefetcher): a cache file is not read
        Texture,   // the icon to show: a cache file that no longer decodes is downloaded again
    };
    enum class Outcome {
        Pending,
        Unnamed,     // the identifier names no cache file
        Cached,      // the cache held it
        Downloaded,  // downloaded and written into the cache
        Refused,     // no request made: the address cannot be requested, or the caller allowed none
        Failed,      // the request failed (see error())
        NotAnIcon,   // the answer does not decode as an icon; nothing cached
    };

    // `mayDownload` false: only the cache is looked at (a product past its attempts). A fetch that needs no
    // request is over at once, except a refused one, which ends in the next frame as a failed request would at
    // the earliest, so a caller that tries again on failure never does so within the same frame.
    static std::shared_ptr<IconFetch> start(std::string product, std::string address, Want want,
                                            bool mayDownload = true);
    ~IconFetch();
    IconFetch(const IconFetch&) = delete;
    IconFetch& operator=(const IconFetch&) = delete;

    // Finishes the fetch the first time it sees the answer (decoding, writing the cache file).
    bool isDone();
    Outcome outcome() const { return outcome_; }
    bool hasIcon() const { return outcome_ == Outcome::Cached || outcome_ == Outcome::Downloaded; }
    const std::string& error() const { return error_; }
    // The decoded icon (Want::Texture), now the caller's; null when there is none.
    engine::Texture* takeTexture();

private:
    IconFetch(std::string product, std::string address, Want want);
    void begin(bool mayDownload);
    void finish();

    std::string product_, address_;
    Want want_;
    std::string path_;
    Outcome outcome_ = Outcome::Pending;
    std::string error_;
    std::shared_ptr<engine::WebRequest> request_;
    long long refusedInFrame_ = -1;
    engine::Texture* texture_ = nullptr;
};

}  // namespace publisher
