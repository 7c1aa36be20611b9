#pragma once
// A static that callers read and assign like a plain variable
// (`CurrencyManager::Value = CurrencyManager::Value + 20`) while every read and
// write goes through code of its owner.
namespace core {

// The plain-value face: `Self` supplies `T Get() const` and `void Set(T)`. A
// class built on it says `using PlainValue<...>::operator=;`, as its own copy
// assignment would hide this one.
template <class Self, class T>
class PlainValue {
public:
    operator T() const {
        return static_cast<const Self&>(*this).Get();
    }  // NOLINT: reads as a value
    Self& operator=(T value) {
        auto& self = static_cast<Self&>(*this);
        self.Set(value);
        return self;
    }
};

// A property of a class: `Access` supplies `static T Get()` and `static void Set(T)`.
template <class T, class Access>
class StaticProperty : public PlainValue<StaticProperty<T, Access>, T> {
public:
    using PlainValue<StaticProperty, T>::operator=;
    // `Value = Value` is a set too, not a copy of the empty property object.
    StaticProperty& operator=(const StaticProperty& other) {
        Set(other.Get());
        return *this;
    }

    static T Get() { return Access::Get(); }
    static void Set(T value) { Access::Set(value); }
};

// The same, which everyone reads and only `Owner` assigns.
template <class T, class Access, class Owner>
class OwnedStaticProperty : public PlainValue<OwnedStaticProperty<T, Access, Owner>, T> {
public:
    static T Get() { return Access::Get(); }

private:
    friend Owner;
    friend PlainValue<OwnedStaticProperty, T>;
    using PlainValue<OwnedStaticProperty, T>::operator=;
    OwnedStaticProperty& operator=(const OwnedStaticProperty& other) {
        Set(other.Get());
        return *this;
    }
    static void Set(T value) { Access::Set(value); }
};

}  // namespace core
