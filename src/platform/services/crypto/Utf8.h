#pragma once
// UTF-8 well-formedness (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF.

#include <string_view>

namespace services::crypto {

class Utf8 {
public:
    static bool isValid(std::string_view bytes);
};

}  // namespace services::crypto
