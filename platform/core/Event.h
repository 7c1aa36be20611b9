#pragma once
// A multicast notification without arguments, raised after a value changes.
// Subscribers hold a Subscription; dropping it (or its owner) unsubscribes.
#include <functional>
#include <memory>
#include <vector>

namespace core {

class ChangeEvent;

class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&&) noexcept = default;
    ~Subscription() { Reset(); }
    bool active() const {
        auto alive = flag_.lock();
        return alive && *alive;
    }
    void Reset() {
        if (auto alive = flag_.lock()) *alive = false;
        flag_.reset();
    }

private:
    friend class ChangeEvent;
    explicit Subscription(std::weak_ptr<bool> flag) : flag_(std::move(flag)) {}
    std::weak_ptr<bool> flag_;
};

class ChangeEvent {
public:
    [[nodiscard]] Subscription Subscribe(std::function<void()> listener) {
        auto alive = std::make_shared<bool>(true);
        listeners_.push_back({alive, std::move(listener)});
        return Subscription(alive);
    }
    // Listeners added while raising wait for the next raise; removed ones are skipped.
    void Invoke() {
        ++depth_;
        size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (*listeners_[i].alive) {
                auto fn = listeners_[i].fn;
                fn();
            }
        }
        if (--depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !*l.alive; });
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_) n += *l.alive ? 1 : 0;
        return n;
    }

private:
    struct Listener {
        std::shared_ptr<bool> alive;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int depth_ = 0;
};

}  // namespace core
