// Percent-encoding and the strict mailto form: one address, a subject and a body that nothing
// typed into them can turn into another recipient or header.
#include "engine/Url.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

TEST(Url, EncodingKeepsOnlyUnreservedBytesAndDecodesBack) {
  const std::string text = "a b&c=d?e#f%g/\n\r\tñ~._-";
  const std::string encoded = url::Encode(text);
  EXPECT_EQ(encoded, "a%20b%26c%3Dd%3Fe%23f%25g%2F%0A%0D%09%C3%B1~._-");
  EXPECT_EQ(url::Decode(encoded), text);
  EXPECT_EQ(url::Decode("%4"), std::nullopt);
  EXPECT_EQ(url::Decode("%zz"), std::nullopt);
}

TEST(Url, OneMailAddressOnly) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {
      {"support@wordpoll.org", true},
      {"first.last+tag@mail.example.co", true},
      {"a@b", false},
      {"@wordpoll.org", false},
      {"a@@wordpoll.org", false},
      {"a,b@wordpoll.org", false},
      {"a@wordpoll.org,b@x.org", false},
      {"a b@wordpoll.org", false},
      {"a@-wordpoll.org", false},
      {"a@wordpoll..org", false},
      {"a@wordpoll.org?cc=x@y.org", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(url::IsMailAddress(c.address), c.ok) << c.address;
  EXPECT_EQ(url::MailTo("a@wordpoll.org,b@x.org", "s", "b"), "");
}

TEST(Url, MailToRoundTripsAndNoTypedTextAddsAHeader) {
  const std::string body = "line one\nline two & bcc=evil@x.org\r\n?cc=evil@x.org";
  const std::string uri = url::MailTo("support@wordpoll.org", "Hello & bcc=evil@x.org", body);
  ASSERT_FALSE(uri.empty());
  EXPECT_EQ(uri.find(' '), std::string::npos);
  EXPECT_EQ(uri.find('\n'), std::string::npos);
  auto parts = url::ParseMailTo(uri);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->address, "support@wordpoll.org");
  EXPECT_EQ(parts->subject, "Hello & bcc=evil@x.org");
  EXPECT_EQ(parts->body, body);
  EXPECT_EQ(url::MailTo("support@wordpoll.org", "two\nlines", ""), "") << "a subject is one line";
}

TEST(Url, ParseRefusesEveryOtherMailtoForm) {
  for (const char* refused : {
           "mailto:a@x.org?subject=a&bcc=evil@x.org",  // another header
           "mailto:a@x.org?cc=evil@x.org",             // another recipient
           "mailto:a@x.org?to=evil@x.org",
           "mailto:a@x.org?subject=a&subject=b",               // a header twice
           "mailto:a@x.org?subject=a%0D%0ABcc:%20evil@x.org",  // a line break in the subject
           "mailto:a@x.org?subject=a b",                       // raw space
           "mailto:a@x.org?body=a\nb",                         // raw line break
           "mailto:a@x.org?body=%00",                          // a NUL in the body
           "mailto:a@x.org,b@x.org",                           // two addresses
           "mailto:a%40x.org",                                 // an escaped address
           "mailto:?subject=a",                                // no address
           "mailto:a@x.org?subject",                           // a field without "="
           "mailto:a@x.org?body=%G1",
       }) {
    EXPECT_FALSE(url::ParseMailTo(refused)) << refused;
  }
  EXPECT_TRUE(url::ParseMailTo("MAILTO:a@x.org?body=hi%0Athere&subject=x"));
}

}  // namespace
}  // namespace wp
