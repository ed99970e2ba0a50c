// The mail link a desktop's share action opens: subject and body percent-encoded byte by byte.
#include <gtest/gtest.h>

#include "platform/Device.h"

TEST(MailLink, EncodesEverythingButTheUnreservedCharacters) {
  EXPECT_EQ(tr::MailLink("HERE IS THE SECRET CODE!", "K-42_a.b~c"),
            "mailto:?subject=HERE%20IS%20THE%20SECRET%20CODE%21&body=K-42_a.b~c");
  // Characters that would end or split the address, and bytes outside ASCII.
  EXPECT_EQ(tr::MailLink("a&b=c?d#e", "x\ny%\xC3\xA9"), "mailto:?subject=a%26b%3Dc%3Fd%23e&body=x%0Ay%25%C3%A9");
  EXPECT_EQ(tr::MailLink("", ""), "mailto:?subject=&body=");
}
