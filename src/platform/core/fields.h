#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"

namespace gr {

using json = nlohmann::json;

class Object;
class Component;
struct Sprite;
struct AudioClip;
struct Clip;
struct ControllerDef;
struct PrefabAsset;

using Color = glm::vec4;

// A sound clip reached through a named component field. Sound events name the clip by that
// field ("Corak", "PunMetak"), which is what a reader of a session log recognises.
struct SoundRef {
    std::shared_ptr<const AudioClip> clip;
    std::string field;
    explicit operator bool() const { return clip != nullptr; }
};

// What loading a field may ask of the file it comes from: references to objects and
// components of the same tree, and assets by path.
class FieldLoadCtx {
  public:
    virtual ~FieldLoadCtx() = default;
    virtual Object* object(const std::string& ref, std::string& err) = 0;
    virtual Component* component(const std::string& ref, std::string& err) = 0;
    virtual std::shared_ptr<const Sprite> sprite(const std::string& path, std::string& err) = 0;
    virtual std::shared_ptr<const AudioClip> sound(const std::string& path, std::string& err) = 0;
    virtual std::shared_ptr<const Clip> clip(const std::string& ref, std::string& err) = 0;
    virtual std::shared_ptr<const ControllerDef> controller(const std::string& ref,
                                                            std::string& err) = 0;
    virtual std::shared_ptr<const PrefabAsset> prefab(const std::string& path,
                                                      std::string& err) = 0;
    // Whether there is a prefab file for the path, without reading it.
    virtual bool prefab_exists(const std::string& path, std::string& err) {
        return prefab(path, err) != nullptr;
    }
};

// The reverse: how a live reference is written out (used by clone and by state dumps).
class FieldSaveCtx {
  public:
    virtual ~FieldSaveCtx() = default;
    virtual json object(const Object* o) = 0;
    virtual json component(const Component* c) = 0;
};

std::string asset_path_of(const Sprite&);
std::string asset_path_of(const AudioClip&);
std::string asset_path_of(const Clip&);
std::string asset_path_of(const ControllerDef&);
std::string asset_path_of(const PrefabAsset&);

// The largest magnitude a number read from a file may have: far past any position, size or
// colour a scene uses, and inside float's range, so the conversion is always defined.
inline constexpr double kMaxFileNumber = 1e9;

// A number of a loaded file as T: a whole number within T's range for integers; a finite
// number within kMaxFileNumber for floating point. False with a reason otherwise.
template <class T>
bool read_number(const json& j, T& v, std::string& err) {
    if (!j.is_number()) return err = "expected a number", false;
    if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) return err = "expected a whole number", false;
        bool fits = false;
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            fits = u <= static_cast<uint64_t>(std::numeric_limits<T>::max());
            if (fits) v = static_cast<T>(u);
        } else {
            const auto s = j.get<int64_t>();
            if constexpr (std::is_signed_v<T>)
                fits = s >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                       s <= static_cast<int64_t>(std::numeric_limits<T>::max());
            else
                fits = s >= 0 && static_cast<uint64_t>(s) <=
                                     static_cast<uint64_t>(std::numeric_limits<T>::max());
            if (fits) v = static_cast<T>(s);
        }
        if (!fits)
            return err = "out of range (" + j.dump() + " does not fit " +
                         std::to_string(sizeof(T) * 8) + " bits)",
                   false;
        return true;
    } else {
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxFileNumber)
            return err = "out of range (" + j.dump() + "; numbers are at most 1e9)", false;
        v = static_cast<T>(d);
        return true;
    }
}

template <class T, class = void>
struct Codec;

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static bool load(const json& j, T& v, FieldLoadCtx&, std::string& err) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) return v = j.get<bool>(), true;
            if (j.is_number_integer()) return v = !(j == 0), true;
            err = "expected true or false";
            return false;
        } else {
            return read_number(j, v, err);
        }
    }
    static json save(const T& v, FieldSaveCtx&) { return v; }
};

template <>
struct Codec<std::string> {
    static bool load(const json& j, std::string& v, FieldLoadCtx&, std::string& err) {
        if (!j.is_string()) return err = "expected a text", false;
        v = j.get<std::string>();
        return true;
    }
    static json save(const std::string& v, FieldSaveCtx&) { return v; }
};

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool load(const json& j, V& v, FieldLoadCtx&, std::string& err) {
        if (!j.is_array() || j.size() < 2 || j.size() > static_cast<size_t>(N)) {
            err = "expected a list of " + std::to_string(N) + " numbers";
            return false;
        }
        V out = v;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return err = "expected numbers", false;
            if (!read_number(j[i], out[static_cast<int>(i)], err))
                return err = "[" + std::to_string(i) + "]: " + err, false;
        }
        v = out;
        return true;
    }
    static json save(const V& v, FieldSaveCtx&) {
        json a = json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool load(const json& j, std::vector<T>& v, FieldLoadCtx& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected a list", false;
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!Codec<T>::load(j[i], out[i], ctx, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static json save(const std::vector<T>& v, FieldSaveCtx& ctx) {
        json a = json::array();
        for (const auto& e : v) a.push_back(Codec<T>::save(e, ctx));
        return a;
    }
};

template <>
struct Codec<std::vector<bool>> {
    static bool load(const json& j, std::vector<bool>& v, FieldLoadCtx& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected a list", false;
        v.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) {
            bool b = false;
            if (!Codec<bool>::load(j[i], b, ctx, err)) return false;
            v[i] = b;
        }
        return true;
    }
    static json save(const std::vector<bool>& v, FieldSaveCtx&) {
        json a = json::array();
        for (bool b : v) a.push_back(b);
        return a;
    }
};

template <class A>
struct AssetCodec {
    static bool load(const json& j, std::shared_ptr<const A>& v, FieldLoadCtx& ctx,
                     std::string& err) {
        if (j.is_null()) return v.reset(), true;
        if (!j.is_string()) return err = "expected an asset path", false;
        const auto path = j.get<std::string>();
        if (path.empty()) return v.reset(), true;
        if constexpr (std::is_same_v<A, Sprite>) v = ctx.sprite(path, err);
        if constexpr (std::is_same_v<A, AudioClip>) v = ctx.sound(path, err);
        if constexpr (std::is_same_v<A, Clip>) v = ctx.clip(path, err);
        if constexpr (std::is_same_v<A, ControllerDef>) v = ctx.controller(path, err);
        if constexpr (std::is_same_v<A, PrefabAsset>) v = ctx.prefab(path, err);
        return v != nullptr;
    }
    static json save(const std::shared_ptr<const A>& v, FieldSaveCtx&) {
        return v ? json(asset_path_of(*v)) : json(nullptr);
    }
};
template <>
struct Codec<std::shared_ptr<const Sprite>> : AssetCodec<Sprite> {};
template <>
struct Codec<std::shared_ptr<const AudioClip>> : AssetCodec<AudioClip> {};
template <>
struct Codec<std::shared_ptr<const Clip>> : AssetCodec<Clip> {};
template <>
struct Codec<std::shared_ptr<const ControllerDef>> : AssetCodec<ControllerDef> {};
template <>
struct Codec<std::shared_ptr<const PrefabAsset>> : AssetCodec<PrefabAsset> {};

// A prefab a field names and that is read only when it is used, with Assets::prefab(path); the
// file must exist when the field is loaded. For templates of which a run uses few, such as the
// weapons' rigs: reading every one would cost each start the time and memory of all of them.
struct PrefabLink {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
};

template <>
struct Codec<PrefabLink> {
    static bool load(const json& j, PrefabLink& v, FieldLoadCtx& ctx, std::string& err) {
        if (j.is_null()) return v = {}, true;
        if (!j.is_string()) return err = "expected an asset path", false;
        auto path = j.get<std::string>();
        if (!path.empty() && !ctx.prefab_exists(path, err)) return false;
        v.path = std::move(path);
        return true;
    }
    static json save(const PrefabLink& v, FieldSaveCtx&) {
        return v ? json(v.path) : json(nullptr);
    }
};

template <>
struct Codec<SoundRef> {
    static bool load(const json& j, SoundRef& v, FieldLoadCtx& ctx, std::string& err) {
        return AssetCodec<AudioClip>::load(j, v.clip, ctx, err);
    }
    static json save(const SoundRef& v, FieldSaveCtx& ctx) {
        return AssetCodec<AudioClip>::save(v.clip, ctx);
    }
};

// Ref<Object> and Ref<SomeComponent>; defined where Object and Component are complete.
template <class T>
struct Codec<Ref<T>> {
    static bool load(const json& j, Ref<T>& v, FieldLoadCtx& ctx, std::string& err);
    static json save(const Ref<T>& v, FieldSaveCtx& ctx);
};

// One named field of a component class or of a class-wide state struct.
struct FieldInfo {
    std::string name;
    std::function<bool(void* owner, const json&, FieldLoadCtx&, std::string& err)> load;
    std::function<json(const void* owner, FieldSaveCtx&)> save;
};

template <class Owner>
class Fields {
  public:
    using Class = Owner;
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}
    template <class F, class C>
    Fields& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, Owner>, "field of another class");
        FieldInfo fi;
        fi.name = name;
        fi.load = [member, name](void* o, const json& j, FieldLoadCtx& ctx, std::string& err) {
            auto& slot = static_cast<C&>(*static_cast<Owner*>(o)).*member;
            if (!Codec<F>::load(j, slot, ctx, err)) return false;
            name_sounds(slot, name);
            return true;
        };
        fi.save = [member](const void* o, FieldSaveCtx& ctx) {
            return Codec<F>::save(static_cast<const C&>(*static_cast<const Owner*>(o)).*member,
                                  ctx);
        };
        out_.push_back(std::move(fi));
        return *this;
    }

  private:
    template <class F>
    static void name_sounds(F& slot, const std::string& name) {
        if constexpr (std::is_same_v<F, SoundRef>) slot.field = name;
        if constexpr (std::is_same_v<F, std::vector<SoundRef>>)
            for (auto& s : slot) s.field = name;
    }
    std::vector<FieldInfo>& out_;
};

}  // namespace gr

// Registers fields and handlers under the member's own name, so each name is spelled once:
//     GR_FIELDS(c, brojMetkova, hammer);   // c.field("brojMetkova", &Class::brojMetkova); ...
//     GR_HANDLERS(c, dec_bulets);
// `c` is a ClassBuilder or a Fields of the class (its `Class` names the class).
#define GR_FIELDS(b, ...)                          \
    do {                                           \
        GR_FOR_EACH(GR_FIELD_ONE_, b, __VA_ARGS__) \
    } while (0)
#define GR_HANDLERS(b, ...)                          \
    do {                                             \
        GR_FOR_EACH(GR_HANDLER_ONE_, b, __VA_ARGS__) \
    } while (0)
#define GR_FIELD_ONE_(b, m) (b).field(#m, &std::remove_reference_t<decltype(b)>::Class::m);
#define GR_HANDLER_ONE_(b, m) (b).handler(#m, &std::remove_reference_t<decltype(b)>::Class::m);

// A call of macro(b, x) for each further argument x (up to 256 of them).
#define GR_FOR_EACH(macro, b, ...) __VA_OPT__(GR_EXPAND_(GR_FOR_EACH_STEP_(macro, b, __VA_ARGS__)))
#define GR_FOR_EACH_STEP_(macro, b, x, ...) \
    macro(b, x) __VA_OPT__(GR_FOR_EACH_AGAIN_ GR_PARENS_(macro, b, __VA_ARGS__))
#define GR_FOR_EACH_AGAIN_() GR_FOR_EACH_STEP_
#define GR_PARENS_ ()
#define GR_EXPAND_(...) GR_EXPAND3_(GR_EXPAND3_(GR_EXPAND3_(GR_EXPAND3_(__VA_ARGS__))))
#define GR_EXPAND3_(...) GR_EXPAND2_(GR_EXPAND2_(GR_EXPAND2_(GR_EXPAND2_(__VA_ARGS__))))
#define GR_EXPAND2_(...) GR_EXPAND1_(GR_EXPAND1_(GR_EXPAND1_(GR_EXPAND1_(__VA_ARGS__))))
#define GR_EXPAND1_(...) __VA_ARGS__
