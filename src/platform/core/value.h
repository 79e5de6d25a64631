#pragma once
#include <string>
#include <variant>

namespace gr {

class Object;

// The one optional argument of a named message (a handler bound in a scene file may pass a
// number, a flag, a text or an object).
using MsgArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

inline int arg_int(const MsgArg& a, int def = 0) {
    if (auto p = std::get_if<int>(&a)) return *p;
    if (auto p = std::get_if<float>(&a)) return static_cast<int>(*p);
    if (auto p = std::get_if<bool>(&a)) return *p ? 1 : 0;
    return def;
}
inline float arg_float(const MsgArg& a, float def = 0) {
    if (auto p = std::get_if<float>(&a)) return *p;
    if (auto p = std::get_if<int>(&a)) return static_cast<float>(*p);
    return def;
}
inline bool arg_bool(const MsgArg& a, bool def = false) {
    if (auto p = std::get_if<bool>(&a)) return *p;
    if (auto p = std::get_if<int>(&a)) return *p != 0;
    return def;
}
inline std::string arg_string(const MsgArg& a) {
    if (auto p = std::get_if<std::string>(&a)) return *p;
    return {};
}

}  // namespace gr
