#pragma once
// Every behaviour lists its fields by their game names, so the simulator can trace and set them
// without knowing the class. Lists of scalars are listed too; object references show as the
// name of their target (empty when absent).
#include <string>
#include <string_view>
#include <vector>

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
};

// Lists a member under its own name.
#define TR_FIELD(v, member) (v).Field(#member, member)

}  // namespace tr
