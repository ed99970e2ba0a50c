/*
 * Reads, checks and writes the fields of components by walking each class's Reflect with small
 * visitors: one finds a value, one dumps the fields as JSON, one finds a declared range and one
 * writes. Command-line text goes through ParseSets, which asks a probe object and so needs no live
 * instance; it parses the text, checks its type and then its range, and yields JSON values.
 * ApplySets later writes those into live instances through WriteField. Reading goes from
 * ProbeValue through ReadField to FormatFloat. The visitors that look for a name keep only a view
 * of it, so they must not outlive that string.
 */
#include "session/Fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/ClassRegistry.h"
#include "platform/Reflect.h"
#include "session/SafeJson.h"

namespace app {

namespace {
// Finds one field by name and lets a callback see it.
class Finder : public tr::FieldVisitor {
 public:
  explicit Finder(std::string_view name) : name_(name) {}
  FieldKind kind = FieldKind::None;
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  tr::Color c;
  std::vector<int> list;
  std::string label;
  void Field(std::string_view n, int& v) override {
    if (Hit(n, FieldKind::Int)) i = v;
  }
  void Field(std::string_view n, float& v) override {
    if (Hit(n, FieldKind::Float)) f = v;
  }
  void Field(std::string_view n, bool& v) override {
    if (Hit(n, FieldKind::Bool)) b = v;
  }
  void Field(std::string_view n, std::string& v) override {
    if (Hit(n, FieldKind::String)) s = v;
  }
  void Field(std::string_view n, tr::Color& v) override {
    if (Hit(n, FieldKind::Color)) c = v;
  }
  void Field(std::string_view n, std::vector<int>& v) override {
    if (Hit(n, FieldKind::IntList)) list = v;
  }
  void Label(std::string_view n, const std::string& v) override {
    if (Hit(n, FieldKind::Label)) label = v;
  }

 private:
  // The first field with the name wins: once kind is set, later matches are ignored. A kind still
  // None after Reflect means the class has no such field.
  bool Hit(std::string_view n, FieldKind k) {
    if (kind != FieldKind::None || n != name_) return false;
    kind = k;
    return true;
  }
  std::string_view name_;
};

// Collects the fields of one component into a JSON object, keyed by name. References are left out,
// since Label does nothing.
class JsonDump : public tr::FieldVisitor {
 public:
  nlohmann::json out = nlohmann::json::object();
  void Field(std::string_view n, int& v) override { out[std::string(n)] = v; }
  void Field(std::string_view n, float& v) override {
    // Through the shortest text form so the JSON shows the float as the trace does.
    out[std::string(n)] = nlohmann::json::parse(FormatFloat(v));
  }
  void Field(std::string_view n, bool& v) override { out[std::string(n)] = v; }
  void Field(std::string_view n, std::string& v) override { out[std::string(n)] = v; }
  void Field(std::string_view n, tr::Color& v) override {
    out[std::string(n)] = {nlohmann::json::parse(FormatFloat(v.r)), nlohmann::json::parse(FormatFloat(v.g)),
                           nlohmann::json::parse(FormatFloat(v.b)), nlohmann::json::parse(FormatFloat(v.a))};
  }
  void Field(std::string_view n, std::vector<int>& v) override { out[std::string(n)] = v; }
  void Label(std::string_view, const std::string&) override {}
};

// Quotes text for one CSV cell. Text with a comma, a quote or a newline is wrapped in quotes and
// its own quotes are doubled, so a"b becomes "a""b"; other text passes unchanged.
std::string Csv(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char ch : s) {
    if (ch == '"') q += '"';
    q += ch;
  }
  return q + "\"";
}
}  // namespace

// Tries one digit, then two, up to nine, which is enough for any float, and stops at the first
// decimal that strtof reads back as the same value. The digits are then laid out both ways and the
// shorter wins. 0.1f takes one digit and gives 0.1; 10000 ties with 1e+04 and gives 10000.0, while
// 100000 is longer than 1e+05 and gives 1e+05.
std::string FormatFloat(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The shortest decimal that reads back as the same float, laid out as std::to_chars lays it out
  // (fixed or scientific, whichever is shorter, fixed on a tie). Spelled out because not every
  // standard library we build with has the floating-point to_chars.
  const bool negative = std::signbit(f);
  const float a = std::fabs(f);
  char buf[48];
  // Zero skips the loop and keeps these defaults, giving 0.0, or -0.0 by its sign bit.
  std::string digits = "0";  // significant digits; the first one stands at 10^exp
  int exp = 0;
  for (int n = 1; n <= 9 && a != 0; ++n) {
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, static_cast<double>(a));
    const char* e = std::strchr(buf, 'e');
    // Takes the printed digits as a whole number: 1.5 at n = 2 prints 1.5e+00, so m becomes 15 and
    // scale 0 - 1 = -1, which is 15e-1.
    long long m = buf[0] - '0';
    for (const char* c = buf + 2; c < e; ++c) m = m * 10 + (*c - '0');
    const int scale = std::atoi(e + 1) - (n - 1);
    // The nearest n-digit decimal, else a neighbour: beside a power of two the float's rounding
    // interval is lopsided, so the nearest may miss it where the next one up does not.
    bool found = false;
    for (long long cand : {m, m + 1, m - 1}) {
      if (cand <= 0) continue;
      std::snprintf(buf, sizeof buf, "%llde%d", cand, scale);
      if (std::strtof(buf, nullptr) != a) continue;
      digits = std::to_string(cand);
      // The place of the first digit, which stays right when m + 1 gains a digit or trailing zeros
      // are dropped: 15 with scale -1 gives -1 + 2 - 1 = 0.
      exp = scale + static_cast<int>(digits.size()) - 1;
      found = true;
      break;
    }
    if (found) break;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  // The exponent has at least two digits: digits 15 with exp 7 give 1.5e+07.
  const std::string sci = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + (exp < 0 ? "e-" : "e+") +
                          (std::abs(exp) < 10 ? "0" : "") + std::to_string(std::abs(exp));
  std::string fixed;
  if (exp >= n - 1) {
    // A whole number: every spelling of it is as long, and to_chars picks the exact one.
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(a));
    fixed = buf;
  } else if (exp >= 0)
    fixed = digits.substr(0, static_cast<size_t>(exp) + 1) + "." + digits.substr(static_cast<size_t>(exp) + 1);
  else
    fixed = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  std::string s = (negative ? "-" : "") + (fixed.size() <= sci.size() ? fixed : sci);
  // Marks a whole number as a float: 3 becomes 3.0.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string ProbeValue(const tr::World& w, const std::string& cls, const std::string& field) {
  // Handled before any lookup of an instance, so a class with none alive answers 0 and not an
  // empty text.
  if (field == "count") {
    int n = 0;
    for (tr::Component* c : w.AllComponents())
      if (c->Alive() && cls == c->ClassName()) ++n;
    return std::to_string(n);
  }
  tr::Component* c = FirstInstance(w, cls);
  if (!c) return {};
  if (field == "x" || field == "y") {
    const tr::Vec3 pos = c->Obj().Position();
    // A field the class declares under this name goes before the object's own position.
    if (KindOf(cls, field) == FieldKind::None) return FormatFloat(field == "x" ? pos.x : pos.y);
  }
  if (field == "active" && KindOf(cls, field) == FieldKind::None) return c->Obj().ActiveInHierarchy() ? "true" : "false";
  return ReadField(*c, field).value_or("");
}

nlohmann::json StateJson(const tr::World& w, int frame) {
  nlohmann::json st;
  st["frame"] = frame;
  st["scene"] = w.SceneName();
  tr::Component* m = FirstInstance(w, "Master");
  // The key is there even with no live Master, as null.
  st["Master"] = m ? FieldsAsJson(*m) : nlohmann::json(nullptr);
  return st;
}

// Stops at the first problem, leaving the pairs before it in out. Each value has to fit its kind
// before the range check, which lets anything that is not a number pass.
std::string ParseSets(const std::vector<std::pair<std::string, std::string>>& text, FieldSets& out) {
  for (auto& [key, value] : text) {
    const auto dot = key.find('.');
    // Without a dot, both parts are the whole key, because npos + 1 wraps to 0.
    const std::string cls = key.substr(0, dot), field = key.substr(dot + 1);
    if (!KnownClass(cls)) return "unknown class " + cls + " in --set " + key;
    const FieldKind k = KindOf(cls, field);
    if (k == FieldKind::None) return "unknown field " + key + " in --set";
    if (k == FieldKind::Label) return key + " is a reference and cannot be set";
    auto v = ParseValue(k, value);
    if (!v) return "bad value \"" + value + "\" for " + key;
    if (std::string e = CheckValue(k, *v); !e.empty()) return "bad value for " + key + ": " + e;
    if (std::string e = CheckRange(cls, field, *v); !e.empty()) return "bad value for " + key + ": " + e;
    out.emplace_back(key, *v);
  }
  return {};
}

// Earlier writes stay when a later one fails. Pairs moved to later keep their order, so a repeated
// key still ends with its last value.
std::string ApplySets(const tr::World& w, const FieldSets& sets, FieldSets* later) {
  for (auto& [key, v] : sets) {
    const auto dot = key.find('.');
    tr::Component* c = FirstInstance(w, key.substr(0, dot));
    if (!c && later) {
      later->emplace_back(key, v);
      continue;
    }
    if (!c) return "no live instance of " + key.substr(0, dot) + " for --set " + key;
    if (std::string e = WriteField(*c, key.substr(dot + 1), v); !e.empty()) return e;
  }
  return {};
}

bool KnownClass(const std::string& cls) { return tr::MakeProbe(cls) != nullptr; }

// Asks a probe object made for the class, so the kind is known before any instance lives.
FieldKind KindOf(const std::string& cls, const std::string& field) {
  auto probe = tr::MakeProbe(cls);
  if (!probe) return FieldKind::None;
  Finder f(field);
  probe->Reflect(f);
  return f.kind;
}

tr::Component* FirstInstance(const tr::World& w, const std::string& cls) {
  for (tr::Component* c : w.AllComponents())
    if (c->Alive() && cls == c->ClassName()) return c;
  return nullptr;
}

// Works on a copy of the value taken by Finder. nullopt means no such field, which differs from an
// empty text or list.
std::optional<std::string> ReadField(tr::Component& c, const std::string& field) {
  Finder f(field);
  c.Reflect(f);
  switch (f.kind) {
    case FieldKind::None:
      return std::nullopt;
    case FieldKind::Int:
      return std::to_string(f.i);
    case FieldKind::Float:
      return FormatFloat(f.f);
    case FieldKind::Bool:
      return std::string(f.b ? "true" : "false");
    case FieldKind::String:
      return Csv(f.s);
    case FieldKind::Label:
      return Csv(f.label);
    case FieldKind::Color:
      return Csv(FormatFloat(f.c.r) + " " + FormatFloat(f.c.g) + " " + FormatFloat(f.c.b) + " " + FormatFloat(f.c.a));
    case FieldKind::IntList: {
      std::string s;
      // Spaces, not commas, keep the list in one CSV cell: 1, 2 and 3 give 1 2 3.
      for (size_t k = 0; k < f.list.size(); ++k) s += (k ? " " : "") + std::to_string(f.list[k]);
      return s;
    }
  }
  return std::nullopt;
}

nlohmann::json FieldsAsJson(tr::Component& c) {
  JsonDump d;
  c.Reflect(d);
  return d.out;
}

namespace {
// Shows a limit for an error text. Whole numbers below 1e15 are written out, so 1000000 does not
// turn into 1e+06 as %g would make it; 0.25 stays 0.25.
std::string RangeText(double x) {
  char buf[32];
  if (std::fabs(x) < 1e15 && x == std::floor(x))
    std::snprintf(buf, sizeof buf, "%.0f", x);
  else
    std::snprintf(buf, sizeof buf, "%g", x);
  return buf;
}

// "" when the number (every number of a list) lies from lo to hi.
std::string RangeProblem(const nlohmann::json& v, double lo, double hi) {
  // A value that is not a number counts as inside, since CheckValue and Writer judge its type; an
  // empty list passes too. With limits 0 and 10, the value 12 gives "needs a value from 0 to 10,
  // got 12".
  auto inside = [&](const nlohmann::json& x) { return !x.is_number() || (x.get<double>() >= lo && x.get<double>() <= hi); };
  const bool ok = v.is_array() ? std::all_of(v.begin(), v.end(), inside) : inside(v);
  if (ok) return {};
  return "needs " + std::string(v.is_array() ? "values" : "a value") + " from " + RangeText(lo) + " to " + RangeText(hi) +
         ", got " + v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Finds the range one field declares.
class RangeFinder : public tr::FieldVisitor {
 public:
  explicit RangeFinder(std::string_view name) : name_(name) {}
  std::optional<std::pair<double, double>> range;
  void Field(std::string_view, int&) override {}
  void Field(std::string_view, float&) override {}
  void Field(std::string_view, bool&) override {}
  void Field(std::string_view, std::string&) override {}
  void Field(std::string_view, tr::Color&) override {}
  void Field(std::string_view, std::vector<int>&) override {}
  void Label(std::string_view, const std::string&) override {}
  void Bounds(std::string_view n, double lo, double hi) override {
    if (!range && n == name_) range.emplace(lo, hi);
  }

 private:
  std::string_view name_;
};
}  // namespace

// The range comes from a probe object. An unknown class and a field without a range both give an
// empty text, so an empty result does not prove that the name exists.
std::string CheckRange(const std::string& cls, const std::string& field, const nlohmann::json& value) {
  auto probe = tr::MakeProbe(cls);
  if (!probe) return {};
  RangeFinder f(field);
  probe->Reflect(f);
  return f.range ? RangeProblem(value, f.range->first, f.range->second) : std::string();
}

namespace {
// Writes one field while the class lists it, so fields backed by setters apply the value.
class Writer : public tr::FieldVisitor {
 public:
  // Holds v by reference, so the JSON value must outlive the writer.
  Writer(std::string_view name, const nlohmann::json& v, std::string where) : name_(name), v_(v), where_(std::move(where)) {}
  std::string error;
  bool found = false;
  void Field(std::string_view n, int& x) override {
    if (!Hit(n)) return;
    if (!v_.is_number_integer())
      error = where_ + " needs an integer, got " + v_.dump();
    else
      x = v_.get<int>();
  }
  void Field(std::string_view n, float& x) override {
    if (!Hit(n)) return;
    if (!v_.is_number())
      error = where_ + " needs a number, got " + v_.dump();
    else
      x = v_.get<float>();
  }
  void Field(std::string_view n, bool& x) override {
    if (!Hit(n)) return;
    // The numbers 0 and 1 stand for false and true; other integers are an error.
    if (v_.is_boolean())
      x = v_.get<bool>();
    else if (v_.is_number_integer() && (v_ == 0 || v_ == 1))
      x = v_.get<int>() == 1;
    else
      error = where_ + " needs true or false, got " + v_.dump();
  }
  void Field(std::string_view n, std::string& x) override {
    if (!Hit(n)) return;
    if (!v_.is_string())
      error = where_ + " needs a string, got " + v_.dump();
    else
      x = v_.get<std::string>();
  }
  void Field(std::string_view n, tr::Color& x) override {
    if (!Hit(n)) return;
    bool ok = v_.is_array() && v_.size() >= 3 && v_.size() <= 4;
    if (ok)
      for (auto& e : v_) ok = ok && e.is_number();
    if (!ok) {
      error = where_ + " needs [r, g, b] or [r, g, b, a], got " + v_.dump();
      return;
    }
    // A colour given without alpha becomes opaque: [1, 0, 0] is stored as 1, 0, 0, 1.
    x = {v_[0].get<float>(), v_[1].get<float>(), v_[2].get<float>(), v_.size() == 4 ? v_[3].get<float>() : 1.0f};
  }
  void Field(std::string_view n, std::vector<int>& x) override {
    if (!Hit(n)) return;
    bool ok = v_.is_array();
    if (ok)
      for (auto& e : v_) ok = ok && e.is_number_integer();
    if (!ok)
      error = where_ + " needs a list of integers, got " + v_.dump();
    else
      x = v_.get<std::vector<int>>();
  }
  void Label(std::string_view n, const std::string&) override {
    if (Hit(n)) error = where_ + " is a reference and cannot be set";
  }
  // Checked before the run too; here so that no path writes a value the field cannot hold.
  void Bounds(std::string_view n, double lo, double hi) override {
    // Takes effect only when the class reports the range before the field itself. Setting found
    // then makes Hit turn the following Field call away, so the old value stays.
    if (found || n != name_) return;
    std::string e = RangeProblem(v_, lo, hi);
    if (!e.empty()) {
      found = true;
      error = where_ + " " + e;
    }
  }

 private:
  bool Hit(std::string_view n) {
    if (found || n != name_) return false;
    found = true;
    return true;
  }
  std::string_view name_;
  const nlohmann::json& v_;
  std::string where_;
};
}  // namespace

std::string WriteField(tr::Component& c, const std::string& field, const nlohmann::json& v) {
  const std::string where = std::string(c.ClassName()) + "." + field;
  Writer w(field, v, where);
  c.Reflect(w);
  if (!w.found) return "unknown field " + where;
  return w.error;
}

std::optional<nlohmann::json> ParseValue(FieldKind kind, const std::string& t) {
  switch (kind) {
    case FieldKind::String:
      return nlohmann::json(t);
    case FieldKind::IntList:
    case FieldKind::Color: {
      nlohmann::json arr = nlohmann::json::array();
      // Also keeps front and back off an empty string. An empty colour passes here and fails in
      // CheckValue, which wants three or four numbers.
      if (t.empty() || t == "[]") return arr;
      std::string body = t;
      if (body.front() == '[' && body.back() == ']') body = body.substr(1, body.size() - 2);
      std::stringstream ss(body);
      std::string item;
      while (std::getline(ss, item, ',')) {
        auto j = ParseJson(item);
        // Any number is taken here, even 1.5 for an integer list; CheckValue turns that down.
        if (j.is_discarded() || !j.is_number()) return std::nullopt;
        arr.push_back(j);
      }
      return arr;
    }
    default: {
      auto j = ParseJson(t);
      if (j.is_discarded()) return std::nullopt;
      return j;
    }
  }
}

std::string CheckValue(FieldKind kind, const nlohmann::json& v) {
  auto fitsInt = [](const nlohmann::json& x) {
    // Unsigned values are compared first because 18446744073709551615 read as a signed 64-bit
    // number would be -1 and pass.
    if (x.is_number_unsigned()) return x.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    return x.is_number_integer() && x.get<std::int64_t>() >= INT32_MIN && x.get<std::int64_t>() <= INT32_MAX;
  };
  auto fitsFloat = [](const nlohmann::json& x) {
    // The limit is the largest finite float written as a double, so 1e39 is refused before it is
    // narrowed.
    return x.is_number() && std::isfinite(x.get<double>()) && std::fabs(x.get<double>()) <= 3.4028234663852886e38;
  };
  // Replaces broken UTF-8, where a plain dump would throw.
  auto Shown = [](const nlohmann::json& x) { return x.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  constexpr size_t kMaxList = 4096;
  switch (kind) {
    case FieldKind::None:
      return "no such field";
    case FieldKind::Label:
      return "a reference cannot be set";
    case FieldKind::Int:
      return fitsInt(v) ? "" : "needs an integer from -2147483648 to 2147483647, got " + Shown(v);
    case FieldKind::Float:
      return fitsFloat(v) ? "" : "needs a finite number within the float range, got " + Shown(v);
    case FieldKind::Bool:
      return v.is_boolean() || v == 0 || v == 1 ? "" : "needs true or false, got " + Shown(v);
    case FieldKind::String:
      if (!v.is_string()) return "needs a string, got " + Shown(v);
      return ValidUtf8(v.get_ref<const std::string&>()) ? "" : "text is not valid UTF-8";
    case FieldKind::Color:
      if (v.is_array() && v.size() >= 3 && v.size() <= 4 && std::all_of(v.begin(), v.end(), fitsFloat)) return "";
      return "needs [r, g, b] or [r, g, b, a] of finite numbers, got " + Shown(v);
    case FieldKind::IntList:
      if (v.is_array() && v.size() <= kMaxList && std::all_of(v.begin(), v.end(), fitsInt)) return "";
      return "needs a list of at most " + std::to_string(kMaxList) + " integers that fit an int";
  }
  // Reached only by a value outside the enum.
  return "unknown kind";
}

}  // namespace app
