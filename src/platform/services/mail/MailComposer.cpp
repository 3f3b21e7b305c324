/*
 * Builds a mailto: link with a prefilled feedback subject and body and passes it to the
 * application's URL opener. sendEmail gets the whole link from mailtoLink, which touches no state,
 * so the text can be checked without opening a mail program. Every caller-supplied value goes
 * through encode first.
 */
#include "platform/services/mail/MailComposer.h"

#include "platform/engine/app/Application.h"

namespace services {

namespace {

// Percent-encodes everything but the unreserved characters, so nothing in a name can add a header.
std::string encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up stay positive; as a negative char,
    // c >> 4 would index before the start of hex. A line feed (10) becomes "%0A" and a space (32)
    // becomes "%20".
    for (const unsigned char c : s) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

MailComposer& MailComposer::instance() {
    static MailComposer composer;
    return composer;
}

std::string MailComposer::mailtoLink(const std::string& productName, const std::string& packageName,
                                     const std::string& version, const std::string& emailId) {
    return "mailto:" + encode(emailId) + "?subject=" + encode(productName + " feedback") +
           "&body=" + encode("Package: " + packageName + "\nVersion: " + version + "\n\n");
}

void MailComposer::sendEmail(const std::string& productName, const std::string& packageName,
                             const std::string& version, const std::string& emailId) {
    engine::Application::openURL(mailtoLink(productName, packageName, version, emailId));
}

}  // namespace services
