#pragma once
// How often the rotating icon widget may fetch an icon that keeps failing. Each failure of a product waits
// longer before the next draw (2, 4, 8 ... seconds of real time, at most a minute), and after kMaxAttempts
// failed downloads of one product in a run it is not requested again until the game restarts. Without this a
// widget showing while an icon fails asks for it again every few frames.

#include <string>

namespace publisher {

class IconRetries {
public:
    static constexpr int kMaxAttempts = 4;
    static constexpr double kFirstDelay = 2;
    static constexpr double kMaxDelay = 60;

    // Whether the product's icon may be requested again.
    static bool mayRequest(const std::string& product);
    // Notes a failed download (or a product past its attempts); gives the wait before the next draw.
    static double failed(const std::string& product);
    static int failures(const std::string& product);
    static void reset();  // tests
};

}  // namespace publisher
