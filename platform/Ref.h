#pragma once
// Weak handles to scene objects and components. A handle reads as absent (nullptr, false) once its
// target has been destroyed; it never dangles. Cheap to copy.
#include <memory>
#include <string>

namespace tr {

// Shared by a target and every handle to it; cleared when the target is destroyed.
struct LifeToken {
  bool alive = true;
  // The name of the scene object the target is or lives on, for traces; null until attached.
  const std::string* name = nullptr;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, std::shared_ptr<LifeToken> life) : p_(target), life_(std::move(life)) {
    if (!p_) life_.reset();
  }
  template <class U>
  Ref(const Ref<U>& other) : p_(other.Raw()), life_(other.Life()) {}

  // The target, or nullptr when it has been destroyed or was never set.
  [[nodiscard]] T* get() const { return life_ && life_->alive ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  template <class U>
  [[nodiscard]] bool Is(const U* other) const {
    return get() != nullptr && static_cast<const void*>(get()) == static_cast<const void*>(other);
  }

  [[nodiscard]] T* Raw() const { return p_; }
  [[nodiscard]] const std::shared_ptr<LifeToken>& Life() const { return life_; }
  void reset() {
    p_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* p_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace tr
