#pragma once
// Working lists the world's bookkeeping borrows for one call (activation, copying, destruction) and gives back
// with their storage, so that once they have grown a frame that switches objects on and off, copies templates
// and destroys objects allocates nothing for them. A callback that nests another such call borrows another list.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A set of pointers (optionally each with a value) in one open-addressed table. clear() forgets only the
// entries made, so a table grown once for a big scene costs a small frame nothing to reuse.
template <typename V = char>
class PointerTable {
public:
    // True when the key is new; an existing key keeps its value.
    bool insert(const void* key, V value = V{}) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = home(key);
        while (slots_[i].key) {
            if (slots_[i].key == key) return false;
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = {key, value};
        used_.push_back(i);
        ++count_;
        return true;
    }
    bool contains(const void* key) const { return find(key) != nullptr; }
    // The value kept for a key, or null.
    const V* find(const void* key) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = home(key); slots_[i].key; i = (i + 1) & (slots_.size() - 1))
            if (slots_[i].key == key) return &slots_[i].value;
        return nullptr;
    }
    std::size_t size() const { return count_; }
    void clear() {
        for (std::size_t i : used_) slots_[i] = {};
        used_.clear();
        count_ = 0;
    }

private:
    struct Slot {
        const void* key = nullptr;
        V value{};
    };
    std::size_t home(const void* key) const {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        used_.clear();
        count_ = 0;
        for (const Slot& s : old)
            if (s.key) insert(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::vector<std::size_t> used_;
    std::size_t count_ = 0;
};

// Lends out containers (anything with clear()) and takes them back cleared, their storage kept.
template <typename C>
class ScratchPool {
public:
    class Lease {
    public:
        explicit Lease(ScratchPool& pool) : pool_(pool), item_(pool.take()) {}
        ~Lease() { pool_.give(std::move(item_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        C& operator*() const { return *item_; }
        C* operator->() const { return item_.get(); }

    private:
        ScratchPool& pool_;
        std::unique_ptr<C> item_;
    };

private:
    std::unique_ptr<C> take() {
        if (free_.empty()) return std::make_unique<C>();
        auto item = std::move(free_.back());
        free_.pop_back();
        return item;
    }
    void give(std::unique_ptr<C> item) {
        item->clear();
        free_.push_back(std::move(item));
    }
    std::vector<std::unique_ptr<C>> free_;
};

}  // namespace engine
