#pragma once
// Reading and writing behaviour fields by "Class.field", as the simulator's --set, --trace,
// --state and script "set" do.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/World.h"

namespace app {

enum class FieldKind { None, Int, Float, Bool, String, Color, IntList, Label };

// The kind of Class.field as the class declares it (None: unknown class or field).
[[nodiscard]] FieldKind KindOf(const std::string& cls, const std::string& field);
[[nodiscard]] bool KnownClass(const std::string& cls);

// The first live instance of the class, in creation order; nullptr when none lives.
[[nodiscard]] tr::Component* FirstInstance(const tr::World& w, const std::string& cls);

// Formats a field as trace text ("" when absent). Floats in their shortest exact form.
[[nodiscard]] std::optional<std::string> ReadField(tr::Component& c, const std::string& field);
// A trace probe's value: a field by name, or for a class without such a field its object's `x`, `y`
// or `active`, or `count` (its live instances). "" when no instance lives.
[[nodiscard]] std::string ProbeValue(const tr::World& w, const std::string& cls, const std::string& field);
// The field as JSON (for --state).
[[nodiscard]] nlohmann::json FieldsAsJson(tr::Component& c);
// Sets a field from JSON; an error text when the value does not fit the field.
[[nodiscard]] std::string WriteField(tr::Component& c, const std::string& field, const nlohmann::json& value);
// Parses --set text into JSON for the field's kind ("0.5", "true", "1,2,3", "abc").
[[nodiscard]] std::optional<nlohmann::json> ParseValue(FieldKind kind, const std::string& text);
// Whether `value` fits a field of `kind` (integers in range, finite floats, UTF-8 text); the problem, or "".
[[nodiscard]] std::string CheckValue(FieldKind kind, const nlohmann::json& value);

// Whether `value` lies in the range Class.field declares (each entry, for a list); the problem naming
// the range, or "" (also for a field without one).
[[nodiscard]] std::string CheckRange(const std::string& cls, const std::string& field, const nlohmann::json& value);

[[nodiscard]] std::string FormatFloat(float f);

// --set Class.field=VALUE pairs, checked and parsed before boot.
using FieldSets = std::vector<std::pair<std::string, nlohmann::json>>;
[[nodiscard]] std::string ParseSets(const std::vector<std::pair<std::string, std::string>>& text, FieldSets& out);
// Applies them in order, each to the first live instance of its class. With `later`, those whose
// class has no live instance go there (for the scene still to load) instead of being an error.
[[nodiscard]] std::string ApplySets(const tr::World& w, const FieldSets& sets, FieldSets* later = nullptr);
// The --state object: the frame, the scene and every scalar and list field of Master.
[[nodiscard]] nlohmann::json StateJson(const tr::World& w, int frame);

}  // namespace app
