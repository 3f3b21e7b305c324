#pragma once
// The platform's e-mail composer. On this machine it hands a mailto: link to the platform's link opener, with
// the product, package and version in the subject and body, so the player's own mail program composes it.

#include <string>

namespace services {

class MailComposer {
public:
    static MailComposer& instance();

    void sendEmail(const std::string& productName, const std::string& packageName, const std::string& version,
                   const std::string& emailId);

    // The link sendEmail opens (tests).
    static std::string mailtoLink(const std::string& productName, const std::string& packageName,
                                  const std::string& version, const std::string& emailId);
};

}  // namespace services
