// The desktop mail composer's link: the recipient and every text percent-encoded.

#include <gtest/gtest.h>

#include "platform/engine/app/Application.h"
#include "platform/services/mail/MailComposer.h"

namespace {

TEST(MailComposer, TheFeedbackLinkCarriesProductPackageAndVersionEncoded) {
    EXPECT_EQ(services::MailComposer::mailtoLink("Twinform", "com.twinform.game", "1.0", "care@plomara.example"),
              "mailto:care%40plomara.example?subject=Twinform%20feedback"
              "&body=Package%3A%20com.twinform.game%0AVersion%3A%201.0%0A%0A");
    // Nothing in a name can add a header of its own.
    EXPECT_EQ(services::MailComposer::mailtoLink("a&cc=x", "", "", "b?bcc=y").find("&cc="), std::string::npos);
    engine::Application::clearOpenedLinks();
    services::MailComposer::instance().sendEmail("T", "p", "1", "e@x.example");
    ASSERT_EQ(engine::Application::openedLinks().size(), 1u);
    EXPECT_EQ(engine::Application::openedLinks()[0].rfind("mailto:e%40x.example?", 0), 0u);
    engine::Application::clearOpenedLinks();
}

}  // namespace
