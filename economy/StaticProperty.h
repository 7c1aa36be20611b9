#pragma once
// A static int that callers read and assign like a plain variable
// (`Wallet::Value = Wallet::Value + 20`) while every read and write goes
// through its owner. `Access` supplies `static int Get()` and `static void Set(int)`.
template <class Access>
class StaticProperty {
public:
    // NOLINTNEXTLINE: reads like the plain value it stands for
    operator int() const { return Access::Get(); }
    StaticProperty& operator=(int value) {
        Access::Set(value);
        return *this;
    }
    // `Value = Value` is a set too, not a copy of the empty property object.
    StaticProperty& operator=(const StaticProperty& other) {
        return *this = static_cast<int>(other);
    }
};
