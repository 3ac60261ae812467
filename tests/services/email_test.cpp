// The support e-mail link and its escaping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "harness/Harness.h"
#include "services/AppConstants.h"
#include "services/EmailHandler.h"

namespace {

// The "a b+c" row tells the two sources of a plus apart: the space must come out as %20 and the
// typed plus as %2B. Swapping pluses for %20 before the text is encoded would lose the typed one.
TEST(EmailHandlerEscape, FormEncodesThenTurnsPlusIntoPercent20) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"a b+c", "a%20b%2Bc"},
        {"AZaz09-_.*", "AZaz09-_.*"},
        {"&=?#%", "%26%3D%3F%23%25"},
        {"line\nbreak", "line%0Abreak"},
        {"caf\xC3\xA9", "caf%C3%A9"},  // UTF-8 bytes, capital hex
        {"  ", "%20%20"},
        {"++", "%2B%2B"},
    };
    for (const Case& c : cases) EXPECT_EQ(EmailHandler::MyEscapeUrl(c.in), c.out) << c.in;
}

TEST(EmailHandlerLink, IsWellFormedWhateverTheMessageHolds) {
    const std::string head = "mailto:" + AppConstants::SupportEmail() +
                             "?subject=FeedBack%20-%20Pimbo%20Dizo%20Coloring%20Pages&body=";
    EXPECT_EQ(EmailHandler::SupportMailLink(""), head);
    EXPECT_EQ(EmailHandler::SupportMailLink("a b+c"), head + "a%20b%2Bc");
    // Nothing in the message can add a field or end the link early.
    const std::string hostile = "x&cc=someone@else.example\r\nBcc: all?#";
    // The search for & starts after head, because head itself holds one in front of body=. The
    // other searches cover the whole link.
    const std::string link = EmailHandler::SupportMailLink(hostile);
    EXPECT_EQ(link.find('&', head.size()), std::string::npos);
    EXPECT_EQ(link.find('#'), std::string::npos);
    EXPECT_EQ(link.find(' '), std::string::npos);
    // Reading the bytes as unsigned char keeps values above 0x7F from turning negative where char
    // is signed. 0x21 is the first code after the space.
    for (unsigned char ch : link) EXPECT_GE(ch, 0x21) << "no spaces or control characters";
}

TEST(EmailHandlerLink, SendEmailOpensThroughTheEngine) {
    testing_harness::Harness h;
    EmailHandler::SendEmail("hi there");
    ASSERT_EQ(h.openedUrls().size(), 1u);
    EXPECT_EQ(h.openedUrls()[0], EmailHandler::SupportMailLink("hi there"));
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test.
    EXPECT_EQ(h.openedUrls()[0].rfind("mailto:", 0), 0u);
}

}  // namespace
