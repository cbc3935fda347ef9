#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/real/key_decoder.h"

namespace rodev {
namespace {

// Alt with a letter is one key without a character, never an Escape and a letter.
TEST(AltKeys, LettersAndDigitsBecomeScanCodes) {
  struct Case {
    char32_t typed;
    unsigned char scan;
  };
  const Case cases[] = {{'a', 30}, {'A', 30}, {'x', 45}, {'Q', 16}, {'m', 50}, {'z', 44}};
  for (const Case& c : cases) {
    const KeyDecision decision = decode_alt_character(c.typed);
    EXPECT_EQ(decision.kind, KeyDecision::Kind::key) << static_cast<char>(c.typed);
    EXPECT_EQ(decision.text, std::string({'\0', static_cast<char>(c.scan)})) << static_cast<char>(c.typed);
  }
  // Anything else is the character alone.
  EXPECT_EQ(decode_alt_character(';').text, ";");
  EXPECT_EQ(decode_alt_character('7').text, "7");
  EXPECT_EQ(decode_alt_character('\r').text, keys::character(keys::enter));
}

}  // namespace
}  // namespace rodev
