#pragma once
// ListenerKey: which object and member function a listener calls, so that the same pair
// finds it again. Member pointers are compared with their own ==, never as bytes.
#include <memory>
#include <typeinfo>

namespace platform {

class ListenerKey {
 public:
  // The key of a plain callable: it matches nothing.
  ListenerKey() = default;
  template <class C, class M>
  ListenerKey(C* target, M method) : target_(target), method_(std::make_shared<Method<M>>(method)) {}

  bool Matches(const ListenerKey& other) const noexcept {
    return method_ && other.method_ && target_ == other.target_ && method_->Equals(*other.method_);
  }

 private:
  struct AnyMethod {
    virtual ~AnyMethod() = default;
    virtual bool Equals(const AnyMethod& other) const noexcept = 0;
  };
  template <class M>
  struct Method final : AnyMethod {
    explicit Method(M m) : method(m) {}
    bool Equals(const AnyMethod& other) const noexcept override {
      auto* same = dynamic_cast<const Method*>(&other);
      return same && same->method == method;
    }
    M method;
  };

  const void* target_ = nullptr;
  std::shared_ptr<const AnyMethod> method_;
};

}  // namespace platform
