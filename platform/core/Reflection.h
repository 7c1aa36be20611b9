#pragma once
// Designer fields and callable methods. A class lists its fields once,
//   static void Reflect(core::ClassBuilder<Bomb>& c) {
//       c.Base<DynamicObject>().Field("radius", &Bomb::radius).Method("Explode", &Bomb::Explode);
//   }
// and the asset loader fills them, the dump writes them, delayed calls and
// clip events find the methods by name. A method may take int, float, bool or
// string parameters, which a control's call in a scene file gives.
// ARCHERY_CLASS(Bomb) in the source file makes the class known to scenes by
// its name.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace core {

using Json = nlohmann::json;

class Component;
class GameObject;
class Transform;

// State of loading one asset file: where we are, for error messages, and the
// references to resolve once every object of the file exists.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    std::string objectPath;
    std::string field;

    // Records an error naming file, object and field.
    void Error(std::string_view message);
    const std::vector<std::string>& Errors() const { return errors_; }
    bool Failed() const { return !errors_.empty(); }

    // Deferred until every object of the file has been created.
    void Defer(std::function<void(LoadContext&)> fixup) { fixups_.push_back(std::move(fixup)); }
    void RunFixups();

    // Resolves a path ("Root/Child/Leaf") or an id ("#id") within the file.
    std::function<GameObject*(std::string_view)> resolveObject;

private:
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<std::function<void(LoadContext&)>> fixups_;
};

// A JSON number that a float can hold; none for anything else (casting a
// larger double would be undefined).
std::optional<float> FloatOf(const Json& value);

// Path of an object from its scene root, used by the dump and reference writers.
std::string ObjectPath(const GameObject* object);

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept Reflectable = requires(T& t) {
    T::Reflect;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* object)> write;
};

enum MomentFlag : uint32_t {
    kMomentUpdate = 1,
    kMomentLateUpdate = 2,
    kMomentFixedUpdate = 4,
    kMomentPointer = 8,  // overrides a pointer moment: the user interface routes presses to it
};

// A method callable by name; `arguments` is a JSON array matching the parameters.
struct MethodInfo {
    struct Parameter {
        const char* kind;  // "int", "float", "bool" or "string"
        bool (*fits)(const Json& value);
    };
    std::vector<Parameter> parameters;
    std::function<void(void* object, const Json& arguments)> call;

    // Empty when `arguments` (an array, or null for none) suits the parameters; else what is wrong.
    std::string Mismatch(const Json& arguments) const;
    std::string Signature() const;  // "(string, float)"
};

template <class A>
struct MethodArgument;
template <>
struct MethodArgument<int> {
    static constexpr const char* kKind = "int";
    static bool Fits(const Json& v) { return v.is_number_integer(); }
    static int From(const Json& v) { return v.get<int>(); }
};
template <>
struct MethodArgument<float> {
    static constexpr const char* kKind = "float";
    static bool Fits(const Json& v) { return v.is_number(); }
    static float From(const Json& v) { return v.get<float>(); }
};
template <>
struct MethodArgument<bool> {
    static constexpr const char* kKind = "bool";
    static bool Fits(const Json& v) { return v.is_boolean(); }
    static bool From(const Json& v) { return v.get<bool>(); }
};
template <>
struct MethodArgument<std::string> {
    static constexpr const char* kKind = "string";
    static bool Fits(const Json& v) { return v.is_string(); }
    static std::string From(const Json& v) { return v.get<std::string>(); }
};

struct ClassInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> createComponent;  // components only
    std::function<std::shared_ptr<void>()> createData;            // data assets only
    uint32_t moments = 0;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M, class Owner>
    ClassBuilder& Field(const char* name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        info_.fields.push_back(
            FieldInfo{name,
                      [member](void* object, const Json& value, LoadContext& ctx) {
                          FieldCodec<M>::Read(static_cast<T*>(object)->*member, value, ctx);
                      },
                      [member](const void* object) {
                          return FieldCodec<M>::Write(static_cast<const T*>(object)->*member);
                      }});
        return *this;
    }

    template <class Owner, class... Args>
    ClassBuilder& Method(const char* name, void (Owner::*method)(Args...)) {
        static_assert(std::is_base_of_v<Owner, T>);
        info_.methods[name] =
            MethodInfo{{MethodInfo::Parameter{MethodArgument<std::decay_t<Args>>::kKind,
                                              &MethodArgument<std::decay_t<Args>>::Fits}...},
                       [method](void* object, const Json& arguments) {
                           CallWith(static_cast<T*>(object), method, arguments,
                                    std::index_sequence_for<Args...>{});
                       }};
        return *this;
    }

    // Takes over the fields and methods of a base class, which come first.
    template <class B>
    ClassBuilder& Base();

private:
    template <class Owner, class... Args, size_t... I>
    static void CallWith(T* object, void (Owner::*method)(Args...), const Json& arguments,
                         std::index_sequence<I...>) {
        (object->*method)(MethodArgument<std::decay_t<Args>>::From(arguments[I])...);
    }

    ClassInfo& info_;
};

class ClassRegistry {
public:
    static const ClassInfo* Find(std::string_view name);
    static void Add(ClassInfo* info);
    static std::vector<const ClassInfo*> All();
};

std::string DemangledName(const std::type_info& type);

template <class T>
ClassInfo& MutableClassOf();

template <class T>
const ClassInfo& ClassOf() {
    return MutableClassOf<T>();
}

template <class T>
template <class B>
ClassBuilder<T>& ClassBuilder<T>::Base() {
    const ClassInfo& base = ClassOf<B>();
    info_.fields.insert(info_.fields.begin(), base.fields.begin(), base.fields.end());
    for (auto& [name, fn] : base.methods) info_.methods.emplace(name, fn);
    return *this;
}

// ---- codecs ----

// Bounds on what content may hold; nothing the game ships comes near them,
// and a file beyond them is refused instead of costing gigabytes.
inline constexpr size_t kMaxNameLength = 256;
inline constexpr size_t kMaxStringLength = 64 * 1024;

namespace detail {
bool ReadNumber(const Json& value, LoadContext& ctx, double& out);
bool ReadFloats(const Json& value, LoadContext& ctx, float* out, int count, const char* what);
// A whole number that fits T, else an error naming the range; casting
// outside it would be undefined.
template <class T>
bool ReadWhole(const Json& value, LoadContext& ctx, T& out) {
    static_assert(std::is_integral_v<T>);
    double d;
    if (!ReadNumber(value, ctx, d)) return false;
    if (d != std::trunc(d)) {
        ctx.Error("expected a whole number");
        return false;
    }
    const double high = std::ldexp(1.0, std::numeric_limits<T>::digits);  // first value above T
    const double low = std::is_signed_v<T> ? -high : 0.0;
    if (!(d >= low && d < high)) {
        ctx.Error("number out of range " + std::to_string(std::numeric_limits<T>::min()) + ".." +
                  std::to_string(std::numeric_limits<T>::max()));
        return false;
    }
    out = static_cast<T>(d);
    return true;
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const Json& value, LoadContext& ctx) {
        if constexpr (std::is_integral_v<T>) {
            detail::ReadWhole(value, ctx, out);
        } else {
            double d;
            if (!detail::ReadNumber(value, ctx, d)) return;
            if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
                ctx.Error("number out of range");
                return;
            }
            out = static_cast<T>(d);
        }
    }
    static Json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const Json& value, LoadContext& ctx) {
        if (!value.is_boolean()) {
            ctx.Error("expected true or false");
            return;
        }
        out = value.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(T& out, const Json& value, LoadContext& ctx) {
        std::underlying_type_t<T> code;
        if (detail::ReadWhole(value, ctx, code)) out = static_cast<T>(code);
    }
    static Json Write(const T& v) { return static_cast<int64_t>(v); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const Json& value, LoadContext& ctx);
    static Json Write(const std::string& v) { return v; }
};

// A value kept as written, for whoever reads it to check (a call's arguments).
template <>
struct FieldCodec<Json> {
    static void Read(Json& out, const Json& value, LoadContext&) { out = value; }
    static Json Write(const Json& v) { return v; }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& out, const Json& value, LoadContext& ctx);
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& out, const Json& value, LoadContext& ctx);
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vector4> {
    static void Read(Vector4& out, const Json& value, LoadContext& ctx);
    static Json Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(Quaternion& out, const Json& value, LoadContext& ctx);
    static Json Write(const Quaternion& q);
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(Color& out, const Json& value, LoadContext& ctx);
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const Json& value, LoadContext& ctx) {
        if (!value.is_array()) {
            ctx.Error("expected an array");
            return;
        }
        // Sized once before reading: deferred references point into the storage.
        out.clear();
        out.resize(value.size());
        std::string field = ctx.field;
        for (size_t i = 0; i < value.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Read(out[i], value[i], ctx);
        }
        ctx.field = field;
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& item : v) out.push_back(FieldCodec<T>::Write(item));
        return out;
    }
};

// Plain records with their own Reflect read from JSON objects.
template <class T>
struct FieldCodec<T, std::enable_if_t<Reflectable<T> && !std::is_base_of_v<Component, T>>> {
    static void Read(T& out, const Json& value, LoadContext& ctx) {
        if (!value.is_object()) {
            ctx.Error("expected an object");
            return;
        }
        const ClassInfo& info = ClassOf<T>();
        std::string field = ctx.field;
        for (auto it = value.begin(); it != value.end(); ++it) {
            ctx.field = field + "." + it.key();
            const FieldInfo* f = info.FindField(it.key());
            if (!f) {
                ctx.Error("unknown field");
                continue;
            }
            f->read(&out, it.value(), ctx);
        }
        ctx.field = field;
    }
    static Json Write(const T& v) {
        Json out = Json::object();
        for (const auto& f : ClassOf<T>().fields) out[f.name] = f.write(&v);
        return out;
    }
};

}  // namespace core

#define ARCHERY_CONCAT_INNER(a, b) a##b
#define ARCHERY_CONCAT(a, b) ARCHERY_CONCAT_INNER(a, b)
// Makes a component or data class known by name to scenes and templates.
#define ARCHERY_CLASS(T)                                                 \
    static const bool ARCHERY_CONCAT(archery_registered_, __COUNTER__) = \
        ::core::RegisterClass<T>(#T)
