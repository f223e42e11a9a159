// The hyperlink's platform-free rules: the "mailto:" prefix and the colour values.

#include "controls/link_target.h"

#include <gtest/gtest.h>

#include "base/utf.h"

namespace vellix {
namespace {

TEST(LinkTargetTest, MailtoPrefixForAddressesWithAnAtSign) {
  const struct {
    std::u16string_view target, opened;
  } cases[] = {
      {u"user@example.org", u"mailto:user@example.org"},
      {u"a@b", u"mailto:a@b"},
      {u"@handle", u"@handle"},  // '@' as first character is no address
      {u"mailto:user@example.org", u"mailto:user@example.org"},
      {u"MAILTO:user@example.org", u"MAILTO:user@example.org"},
      {u"https://example.org/", u"https://example.org/"},
      // An '@' in a web address or behind a scheme does not make the target an address.
      {u"https://example.org/@user", u"https://example.org/@user"},
      {u"http://user:secret@example.org/", u"http://user:secret@example.org/"},
      {u"ftp://user@example.org", u"ftp://user@example.org"},
      {u"www.example.org/@user", u"www.example.org/@user"},
      {u"news:group@example.org", u"news:group@example.org"},
      {u"first.last+tag@example.org", u"mailto:first.last+tag@example.org"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinkOpenTarget(std::u16string(c.target)), c.opened) << Utf16ToUtf8(c.target);
  }
}

TEST(LinkTargetTest, ColourValues) {
  const struct {
    std::u16string_view text;
    std::optional<uint32_t> color;
  } cases[] = {
      {u"0,0,255", MakeLinkColor(0, 0, 255)},
      {u"128,0,128", MakeLinkColor(128, 0, 128)},
      {u"1,2,3", 0x030201u},
      {u" 10 , 20 ,30 ", MakeLinkColor(10, 20, 30)},
      {u"255,255,255", 0xFFFFFFu},
      {u"007,0,0", MakeLinkColor(7, 0, 0)},
      // Bad values leave the default in place.
      {u"", std::nullopt},
      {u"0,0", std::nullopt},
      {u"0,0,0,0", std::nullopt},
      {u"256,0,0", std::nullopt},
      {u"0,-1,0", std::nullopt},
      {u"0,,0", std::nullopt},
      {u"0,0,", std::nullopt},
      {u"a,b,c", std::nullopt},
      {u"0x10,0,0", std::nullopt},
      {u"1000,0,0", std::nullopt},
      {u"0 0 255", std::nullopt},
      {u"0;0;255", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLinkColor(c.text), c.color) << Utf16ToUtf8(c.text);
}

}  // namespace
}  // namespace vellix
