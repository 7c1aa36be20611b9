/*
 * Looks up classes, fields and methods by name, checks the arguments of named calls and turns JSON
 * into field values. The codecs here report bad input through LoadContext::Error and leave their
 * target as it was, so loading can go on and collect further errors. References to other objects
 * wait as fixups until RunFixups. The registry is one process-wide map of ClassInfo pointers,
 * which it does not own.
 */
#include "platform/core/Reflection.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace core {

// Produces text such as level.json: object 'Root/Bomb': field 'radius': expected a number. The
// field part is left out while field is empty. Keeping the text is what makes Failed() true.
void LoadContext::Error(std::string_view message) {
    std::string text = file_ + ": object '" + objectPath + "'";
    if (!field.empty()) text += ": field '" + field + "'";
    text += ": ";
    text += message;
    errors_.push_back(text);
    LogError(text);
}

// The list is moved out first, so a fixup that defers another one does not disturb the loop; the
// new one waits for the next call. The clear is there because a moved-from vector has no
// guaranteed content.
void LoadContext::RunFixups() {
    auto fixups = std::move(fixups_);
    fixups_.clear();
    for (auto& f : fixups) f(*this);
}

std::optional<float> FloatOf(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    if (std::abs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

// Walks up the parents and puts each name in front: Leaf, Child/Leaf, Root/Child/Leaf. A null
// object gives an empty path.
std::string ObjectPath(const GameObject* object) {
    if (!object) return {};
    std::string path = object->name;
    for (const Transform* t = object->transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// If a name occurs twice the first entry wins, and Base() puts the fields of a base class in
// front.
const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view methodName) const {
    auto it = methods.find(std::string(methodName));
    return it == methods.end() ? nullptr : &it->second;
}

std::string MethodInfo::Signature() const {
    std::string text = "(";
    for (size_t i = 0; i < parameters.size(); ++i)
        text += (i ? ", " : "") + std::string(parameters[i].kind);
    return text + ")";
}

// CallWith reads arguments by position without checking them, so a caller should see an empty
// result here before using call. For a (string, float) method given one argument the text is:
// takes (string, float) but is given 1 argument.
std::string MethodInfo::Mismatch(const Json& arguments) const {
    if (!arguments.is_null() && !arguments.is_array()) return "the arguments must be a list";
    const size_t given = arguments.is_array() ? arguments.size() : 0;
    if (given != parameters.size())
        return "takes " + Signature() + " but is given " + std::to_string(given) + " argument" +
               (given == 1 ? "" : "s");
    for (size_t i = 0; i < given; ++i)
        if (!parameters[i].fits(arguments[i]))
            return "takes " + Signature() + ": argument " + std::to_string(i + 1) +
                   " is not of type " + parameters[i].kind;
    return {};
}

namespace {
// Built on first use, as classes register during the static initialisation of other source files.
std::map<std::string, ClassInfo*, std::less<>>& Registry() {
    static std::map<std::string, ClassInfo*, std::less<>> registry;
    return registry;
}
}  // namespace

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

// Only the pointer is kept, so info must live as long as lookups happen. A second class of the
// same name replaces the first.
void ClassRegistry::Add(ClassInfo* info) {
    Registry()[info->name] = info;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
    std::vector<const ClassInfo*> all;
    for (auto& [name, info] : Registry()) all.push_back(info);
    return all;
}

// Cuts everything up to the last ::, so core::Bomb gives Bomb. If demangling fails, the raw type
// name is used.
std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, so free is the matching release; it accepts null.
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace detail {
bool ReadNumber(const Json& value, LoadContext& ctx, double& out) {
    if (!value.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    out = value.get<double>();
    return true;
}

// Two passes: all elements are checked before the first is written, so out is either filled
// completely or left untouched.
bool ReadFloats(const Json& value, LoadContext& ctx, float* out, int count, const char* what) {
    if (!value.is_array() || static_cast<int>(value.size()) != count) {
        ctx.Error(std::string("expected ") + what);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            ctx.Error(std::string("expected ") + what);
            return false;
        }
        if (std::abs(value[i].get<double>()) > std::numeric_limits<float>::max()) {
            ctx.Error(std::string("number out of range in ") + what);
            return false;
        }
    }
    for (int i = 0; i < count; ++i) out[i] = static_cast<float>(value[i].get<double>());
    return true;
}
}  // namespace detail

void FieldCodec<std::string>::Read(std::string& out, const Json& value, LoadContext& ctx) {
    if (!value.is_string()) {
        ctx.Error("expected a string");
        return;
    }
    // Taken by reference, so a string that is too long is refused without being copied.
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > kMaxStringLength) {
        ctx.Error("string of " + std::to_string(text.size()) + " bytes, longer than the " +
                  std::to_string(kMaxStringLength) + " allowed");
        return;
    }
    out = text;
}

void FieldCodec<Vector2>::Read(Vector2& out, const Json& value, LoadContext& ctx) {
    float v[2];
    if (detail::ReadFloats(value, ctx, v, 2, "[x, y]")) out = {v[0], v[1]};
}
void FieldCodec<Vector3>::Read(Vector3& out, const Json& value, LoadContext& ctx) {
    float v[3];
    if (detail::ReadFloats(value, ctx, v, 3, "[x, y, z]")) out = {v[0], v[1], v[2]};
}
void FieldCodec<Vector4>::Read(Vector4& out, const Json& value, LoadContext& ctx) {
    float v[4];
    if (detail::ReadFloats(value, ctx, v, 4, "[x, y, z, w]")) out = {v[0], v[1], v[2], v[3]};
}
void FieldCodec<Quaternion>::Read(Quaternion& out, const Json& value, LoadContext& ctx) {
    float v[3];
    if (detail::ReadFloats(value, ctx, v, 3, "Euler angles [x, y, z]"))
        out = EulerToQuat({v[0], v[1], v[2]});
}
// QuatToEuler gives angles in [0, 360), so a yaw read as -90 is written back as 270.
Json FieldCodec<Quaternion>::Write(const Quaternion& q) {
    Vector3 e = QuatToEuler(q);
    return Json::array({e.x, e.y, e.z});
}

// Three numbers get an alpha of 1. Any other form that is not text falls through to the
// four-number read, whose error names the accepted forms.
void FieldCodec<Color>::Read(Color& out, const Json& value, LoadContext& ctx) {
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        // Checking length and digits here means stoi below can neither throw nor stop early.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) {
            ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return;
        }
        // For #ff8000, at 1 gives 255 / 255 = 1, at 3 gives 128 / 255, about 0.502, and at 5 gives
        // 0.
        auto channel = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (value.is_array() && value.size() == 3) {
        float v[3];
        if (detail::ReadFloats(value, ctx, v, 3, "[r, g, b]")) out = {v[0], v[1], v[2], 1};
        return;
    }
    float v[4];
    if (detail::ReadFloats(value, ctx, v, 4, "a colour [r, g, b, a] or \"#rrggbb\""))
        out = {v[0], v[1], v[2], v[3]};
}

}  // namespace core
