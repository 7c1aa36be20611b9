/*
 * Reads an enumeration from JSON by name or index and writes it back by name. The position in
 * Names is the enumerator's value, so the enumerators must count up from 0 in the table's order.
 */
#pragma once
// Designer fields of enumerations, written by name ("MiddleCenter") or by number.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace ui {

template <class E, const auto& Names>
struct NamedEnumCodec {
    static void Read(E& out, const core::Json& value, core::LoadContext& ctx) {
        if (value.is_string()) {
            std::string name = value.get<std::string>();
            for (size_t i = 0; i < Names.size(); ++i) {
                if (Names[i] == name) {
                    out = static_cast<E>(i);
                    return;
                }
            }
        } else if (value.is_number_integer()) {
            auto n = value.get<int64_t>();
            // With two names, 0 and 1 pass; -1 and 2 go on to the error, which leaves out
            // unchanged.
            if (n >= 0 && n < static_cast<int64_t>(Names.size())) {
                out = static_cast<E>(n);
                return;
            }
        }
        std::string expected = "expected one of";
        for (std::string_view name : Names) {
            expected += ' ';
            expected += name;
        }
        ctx.Error(expected);
    }
    // The value indexes the table directly, so it must have a name there.
    static core::Json Write(const E& v) { return std::string(Names[static_cast<size_t>(v)]); }
};

}  // namespace ui
