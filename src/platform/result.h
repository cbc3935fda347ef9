// What a fallible open or start gives back: the thing it made, or one line saying why not.
//
// Every backend that can fail to open (the terminal, the signal pipe, an audio device, the
// shell) answers with a Result, so a caller reads success and the reason the same way.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace rodev {

// The reason a Result failed: one line, fit for stderr or the screen.
struct Failure {
  std::string reason;
};

// A Result with nothing to carry but its success.
struct Done {};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : outcome_(std::move(value)) {}            // NOLINT: a value is a success
  Result(Failure failure) : outcome_(std::move(failure)) {}  // NOLINT: as is a failure

  bool ok() const { return std::holds_alternative<T>(outcome_); }
  explicit operator bool() const { return ok(); }

  T& value() { return std::get<T>(outcome_); }
  const T& value() const { return std::get<T>(outcome_); }
  // Why it failed; empty on success.
  const std::string& reason() const {
    static const std::string none;
    return ok() ? none : std::get<Failure>(outcome_).reason;
  }

 private:
  std::variant<T, Failure> outcome_;
};

}  // namespace rodev
