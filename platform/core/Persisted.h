#pragma once
// A static value backed by one preferences key. The process-wide cache holds
// the unread mark (-1) until the first read, which loads the key with its
// default; every write sets the cache and the key at once.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/PreferencesStore.h"
#include "platform/core/StaticProperty.h"

namespace core {

class PersistedBase {
public:
    // Forgets every cached value, so the next reads go to the store (a store reopened in tests).
    static void ForgetAll();

protected:
    PersistedBase();
    virtual ~PersistedBase();
    virtual void Forget() = 0;
};

template <class T>
class Persisted : public PersistedBase, public PlainValue<Persisted<T>, T> {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>,
                  "persisted values are int or float");

public:
    Persisted(const char* key, T defaultValue) : key_(key), default_(defaultValue) {
        PersistedKeys::Declare(
            key, std::is_same_v<T, int> ? PersistedKeys::Kind::Int : PersistedKeys::Kind::Float);
    }
    // One key, one object: assigning another persisted value assigns its value.
    Persisted(const Persisted&) = delete;
    Persisted& operator=(const Persisted& other) { return *this = other.Get(); }
    using PlainValue<Persisted, T>::operator=;

    T Get() const {
        if (cache_ == kUnread) {
            if constexpr (std::is_same_v<T, int>) {
                cache_ = PreferencesStore::GetInt(key_, default_);
            } else {
                cache_ = PreferencesStore::GetFloat(key_, default_);
            }
        }
        return cache_;
    }
    void Set(T value) {
        cache_ = value;
        if constexpr (std::is_same_v<T, int>) {
            PreferencesStore::SetInt(key_, value);
        } else {
            PreferencesStore::SetFloat(key_, value);
        }
    }
    const char* key() const { return key_; }

private:
    static constexpr T kUnread = T(-1);
    void Forget() override { cache_ = kUnread; }
    const char* key_;
    T default_;
    mutable T cache_ = kUnread;
};

}  // namespace core
