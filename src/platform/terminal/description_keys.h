// The keys the terminal library recognises from the terminal's description, each decided once
// when the terminal is taken (platform/keys/described_keys.h), by the library's key code.
#pragma once

#include <unordered_map>

#include "platform/keys/key_decoder.h"

namespace rodev {

class DescriptionKeys {
 public:
  // The keys of the current screen's description, as the library recognises them.
  static DescriptionKeys of_current_screen();

  // What the key the library returned as `code` is.
  KeyDecision at(int code) const;

 private:
  std::unordered_map<int, KeyDecision> decided_;
};

}  // namespace rodev
