#pragma once
// Strict JSON for content files: comments are allowed (designers annotate scenes), a key given twice in one
// object is an error (nothing is silently dropped), and nesting is bounded so no input can exhaust the stack.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
public:
    static constexpr int kMaxDepth = 200;

    // Parses text into out; false with a message ("parse error at line 3, column 7: ...",
    // "duplicate key \"name\" in objects[0]") otherwise.
    static bool parse(std::string_view text, nlohmann::json& out, std::string& error);

    // A short description of a value for error messages: null, true, 12.5, "text", an array of 3, an object.
    static std::string describe(const nlohmann::json& value);
};

}  // namespace engine
