#pragma once
// What the simulator sees of a component: its class name, its fields by their game names (for
// --set, --trace, --state and the script's "set") and, for a behaviour, the operations that
// animation events and the script's "call" name. A class declares all of it once, in a public
// section of its body, and writes no Reflect, CallOperation or ClassName of its own:
//
//   class Lamp : public tr::Behaviour {
//    public:
//     TR_REFLECT(Lamp,
//                TR_FIELDS(brightness, glow, sr, size, dimmed_, (width, area.x), (state, CurrentState()),
//                          (volume, Volume(), SetVolume)),
//                TR_OPS(Flicker, GoOut, (SwitchOn, SwitchOn(true))));
//
// The first argument is the class name the traces use. TR_FIELDS and TR_OPS are each optional.
// A field entry is one of:
//   member                 under its own name; a trailing '_' is dropped ("dimmed").
//   (name, value)          under another name. A member or part of one (area.x) stays writable;
//                          anything else (a getter's result) is read on each visit and read-only.
//   (name, getter, setter) read through the getter; a written value goes through the setter.
//   (name, value, lo, hi) and (name, getter, setter, lo, hi)
//                          as above, for a number (an int, a float, each of a Vec2's two, each entry of
//                          a list of ints) that is only valid from lo to hi: an index, a count, a time,
//                          an enumeration. --set and the script's "set" refuse anything outside it.
// A field shows as its type says: int, float, bool, std::string, Color and std::vector<int> are
// values that can be set; a Vec2 is two floats, nameX and nameY; references, sprites, clips and
// templates show the name of their target (empty when absent), lists of them those names joined
// by commas, a callback "set" when present, and read-only values their text. A type with none of
// these gets a VisitField or Shown overload here, never a hand-written list.
// An operation entry is a member function called with no arguments (a result is ignored), or
// (name, call) for one that needs arguments.
//
// A new behaviour also registers its class in its folder's Register...Classes(), so the simulator
// rejects an unknown Class.field before any instance exists.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Ref.h"
#include "platform/Types.h"

namespace tr {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(std::string_view name, int& v) = 0;
  virtual void Field(std::string_view name, float& v) = 0;
  virtual void Field(std::string_view name, bool& v) = 0;
  virtual void Field(std::string_view name, std::string& v) = 0;
  virtual void Field(std::string_view name, Color& v) = 0;
  virtual void Field(std::string_view name, std::vector<int>& v) = 0;
  // Read-only description of a reference or other non-scalar (e.g. the target's name).
  virtual void Label(std::string_view name, const std::string& v) = 0;
  // The valid range of the field `name`, told just before its Field call, for a field that has one.
  virtual void Bounds(std::string_view /*name*/, double /*lo*/, double /*hi*/) {}
};

// Limits for ranged fields: a count or index that stays far from int overflow once added to, and
// a time in seconds (about 30 years).
inline constexpr double kMaxCount = 1'000'000'000;
inline constexpr double kMaxSeconds = 1e9;

// The label text of a read-only value.
template <class T>
[[nodiscard]] std::string Shown(const Ref<T>& r) {
  return r && r.Life()->name ? *r.Life()->name : std::string();
}
// Sprites, clips and templates carry their own name.
template <class T>
[[nodiscard]] std::string Shown(const std::shared_ptr<T>& p) {
  return p ? p->name : std::string();
}
[[nodiscard]] inline std::string Shown(const std::string& s) { return s; }
template <std::same_as<bool> B>
[[nodiscard]] std::string Shown(B b) {
  return b ? "true" : "false";
}
template <class F>
[[nodiscard]] std::string Shown(const std::function<F>& f) {
  return f ? "set" : "";
}
// The entries of a list through `show`, `separator` between them, one place per entry.
template <class T, class Show>
[[nodiscard]] std::string Joined(const std::vector<T>& list, std::string_view separator, Show show) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) (out += i ? separator : "") += show(list[i]);
  return out;
}
template <class T>
[[nodiscard]] std::string Shown(const std::vector<T>& list) {
  return Joined(list, ",", [](const T& e) { return Shown(e); });
}

// One field to the visitor, as its type shows.
inline void VisitField(FieldVisitor& v, std::string_view name, int& x) { v.Field(name, x); }
inline void VisitField(FieldVisitor& v, std::string_view name, float& x) { v.Field(name, x); }
inline void VisitField(FieldVisitor& v, std::string_view name, bool& x) { v.Field(name, x); }
inline void VisitField(FieldVisitor& v, std::string_view name, std::string& x) { v.Field(name, x); }
inline void VisitField(FieldVisitor& v, std::string_view name, Color& x) { v.Field(name, x); }
inline void VisitField(FieldVisitor& v, std::string_view name, std::vector<int>& x) { v.Field(name, x); }
inline void VisitField(FieldVisitor& v, std::string_view name, Vec2& x) {
  v.Field(std::string(name) + "X", x.x);
  v.Field(std::string(name) + "Y", x.y);
}
template <class T>
void VisitField(FieldVisitor& v, std::string_view name, const T& x) {
  v.Label(name, Shown(x));
}
// A field with its valid range.
template <class T>
void VisitBounded(FieldVisitor& v, std::string_view name, T& x, double lo, double hi) {
  static_assert(
      std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::vector<int>> || std::is_same_v<T, Vec2>,
      "a range belongs to a number, a list of ints or a Vec2");
  if constexpr (std::is_same_v<T, Vec2>) {
    v.Bounds(std::string(name) + "X", lo, hi);
    v.Field(std::string(name) + "X", x.x);
    v.Bounds(std::string(name) + "Y", lo, hi);
    v.Field(std::string(name) + "Y", x.y);
  } else {
    v.Bounds(name, lo, hi);
    VisitField(v, name, x);
  }
}

[[nodiscard]] constexpr std::string_view MemberName(std::string_view member) {
  return member.ends_with('_') ? member.substr(0, member.size() - 1) : member;
}

}  // namespace tr

// The machinery behind TR_REFLECT: a for-each over the entries (up to 256), and a test for
// parenthesised entries.
#define TR_PP_PARENS ()
#define TR_PP_EXPAND(...) TR_PP_EXPAND3(TR_PP_EXPAND3(TR_PP_EXPAND3(TR_PP_EXPAND3(__VA_ARGS__))))
#define TR_PP_EXPAND3(...) TR_PP_EXPAND2(TR_PP_EXPAND2(TR_PP_EXPAND2(TR_PP_EXPAND2(__VA_ARGS__))))
#define TR_PP_EXPAND2(...) TR_PP_EXPAND1(TR_PP_EXPAND1(TR_PP_EXPAND1(TR_PP_EXPAND1(__VA_ARGS__))))
#define TR_PP_EXPAND1(...) TR_PP_EXPAND0(TR_PP_EXPAND0(TR_PP_EXPAND0(TR_PP_EXPAND0(__VA_ARGS__))))
#define TR_PP_EXPAND0(...) __VA_ARGS__
#define TR_PP_FOR_EACH(macro, ...) __VA_OPT__(TR_PP_EXPAND(TR_PP_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define TR_PP_FOR_EACH_STEP(macro, first, ...) macro(first) __VA_OPT__(TR_PP_FOR_EACH_AGAIN TR_PP_PARENS(macro, __VA_ARGS__))
#define TR_PP_FOR_EACH_AGAIN() TR_PP_FOR_EACH_STEP
#define TR_PP_CAT(a, b) TR_PP_CAT_(a, b)
#define TR_PP_CAT_(a, b) a##b
#define TR_PP_SECOND(a, b, ...) b
#define TR_PP_IS_PAREN(x) TR_PP_SECOND_OF(TR_PP_IS_PAREN_PROBE x, 0, ~)
#define TR_PP_SECOND_OF(...) TR_PP_SECOND(__VA_ARGS__)
#define TR_PP_IS_PAREN_PROBE(...) ~, 1

#define TR_PP_FIELD(x) TR_PP_CAT(TR_PP_FIELD_, TR_PP_IS_PAREN(x))(x)
#define TR_PP_FIELD_0(member) ::tr::VisitField(trVisitor_, ::tr::MemberName(#member), member);
#define TR_PP_FIELD_1(entry) TR_PP_FIELD_PAREN entry
#define TR_PP_FIELD_PAREN(...)                                                                                           \
  TR_PP_SIXTH_OF(__VA_ARGS__, TR_PP_FIELD_PROPERTY_IN, TR_PP_FIELD_NAMED_IN, TR_PP_FIELD_PROPERTY, TR_PP_FIELD_NAMED, ~) \
  (__VA_ARGS__)
#define TR_PP_SIXTH_OF(...) TR_PP_SIXTH(__VA_ARGS__)
#define TR_PP_SIXTH(a, b, c, d, e, f, ...) f
#define TR_PP_FIELD_NAMED_IN(name, value, lo, hi) ::tr::VisitBounded(trVisitor_, #name, value, lo, hi);
#define TR_PP_FIELD_PROPERTY_IN(name, getter, setter, lo, hi) \
  {                                                           \
    auto trValue_ = getter;                                   \
    ::tr::VisitBounded(trVisitor_, #name, trValue_, lo, hi);  \
    if (!(trValue_ == (getter))) setter(trValue_);            \
  }
#define TR_PP_FIELD_NAMED(name, value) ::tr::VisitField(trVisitor_, #name, value);
#define TR_PP_FIELD_PROPERTY(name, getter, setter) \
  {                                                \
    auto trValue_ = getter;                        \
    ::tr::VisitField(trVisitor_, #name, trValue_); \
    if (!(trValue_ == (getter))) setter(trValue_); \
  }

#define TR_PP_OP(x) TR_PP_CAT(TR_PP_OP_, TR_PP_IS_PAREN(x))(x)
#define TR_PP_OP_0(function) TR_PP_OP_NAMED(function, function())
#define TR_PP_OP_1(entry) TR_PP_OP_NAMED entry
#define TR_PP_OP_NAMED(name, call) \
  if (trOperation_ == #name) {     \
    static_cast<void>(call);       \
    return true;                   \
  }

#define TR_PP_OPNAME(x) TR_PP_CAT(TR_PP_OPNAME_, TR_PP_IS_PAREN(x))(x)
#define TR_PP_OPNAME_0(function) TR_PP_OPNAME_NAMED(function, ~)
#define TR_PP_OPNAME_1(entry) TR_PP_OPNAME_NAMED entry
#define TR_PP_OPNAME_NAMED(name, call) \
  if (trOperation_ == #name) return true;

#define TR_FIELDS(...) \
  void Reflect(::tr::FieldVisitor& trVisitor_) override { TR_PP_FOR_EACH(TR_PP_FIELD, __VA_ARGS__) }
#define TR_OPS(...)                                                               \
  bool CallOperation(std::string_view trOperation_) override {                    \
    TR_PP_FOR_EACH(TR_PP_OP, __VA_ARGS__)                                         \
    return false;                                                                 \
  }                                                                               \
  [[nodiscard]] bool HasOperation(std::string_view trOperation_) const override { \
    TR_PP_FOR_EACH(TR_PP_OPNAME, __VA_ARGS__)                                     \
    return false;                                                                 \
  }
// The sections, already expanded, joined without the commas between them.
#define TR_REFLECT(Class, ...)                                            \
  [[nodiscard]] const char* ClassName() const override { return #Class; } \
  TR_PP_FOR_EACH(TR_PP_SECTION, __VA_ARGS__) static_assert(sizeof(#Class) > 1, "a class name")
#define TR_PP_SECTION(section) section
