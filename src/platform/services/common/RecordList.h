#pragma once
// A list of texts that services append to from any thread (their callbacks may arrive off the main thread),
// read back as a copy. The headless build's service records are made of these.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace services {

class RecordList {
public:
    void add(std::string item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    std::vector<std::string> copy() const {
        std::lock_guard lock(mutex_);
        return items_;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }
    void clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> items_;
};

}  // namespace services
