#pragma once
// A parsed content file, kept compact for speed: nlohmann-json's parser feeds a read-only tree whose nodes,
// keys and strings live in one arena owned by the document, so building and freeing a large scene costs a few
// allocations instead of one per value.
//
// Content files are strict JSON with two additions: comments are allowed (designers annotate scenes), and a
// key given twice in one object is an error (nothing is silently dropped). Nesting is bounded so no input can
// exhaust the stack.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonMember;

class JsonNode {
public:
    enum class Type : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    // Int: a negative integer; Unsigned: a non-negative one; Float: a number written with a fraction or exponent.
    bool isInteger() const { return type_ == Type::Int || type_ == Type::Unsigned; }
    bool isNumber() const { return isInteger() || type_ == Type::Float; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool boolean() const { return b_; }
    std::int64_t integer() const { return i_; }
    std::uint64_t unsignedInteger() const { return u_; }
    // Any number as a double.
    double number() const;
    std::string_view string() const { return {s_, count_}; }

    // Arrays: elements; objects: members (sorted by key). 0 for other types.
    std::size_t size() const { return isArray() || isObject() ? count_ : 0; }
    bool empty() const { return size() == 0; }
    const JsonNode& operator[](std::size_t i) const { return elements_[i]; }
    std::span<const JsonNode> elements() const;
    std::span<const JsonMember> members() const;
    // An object's member value by key, or null.
    const JsonNode* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // For messages: null, true, 12.5, "text" (cut after 40 characters), an array of 3, an object.
    std::string describe() const;
    // Numbers as JSON writes them (1.5, 1e+300).
    std::string numberText() const;

private:
    friend class JsonDocument;
    friend struct JsonBuilder;

    Type type_ = Type::Null;
    std::uint32_t count_ = 0;  // string length, element or member count
    union {
        bool b_;
        std::int64_t i_;
        std::uint64_t u_ = 0;
        double d_;
        const char* s_;
        const JsonNode* elements_;
        const JsonMember* members_;
    };
};

struct JsonMember {
    std::string_view key;
    JsonNode value;
};

class JsonDocument {
public:
    static constexpr int kMaxDepth = 200;

    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Parses text, replacing what the document held; false with a message ("parse error at line 3, column 7:
    // ...", "duplicate key \"name\" in objects[0]") otherwise, and the document is then null.
    bool parse(std::string_view text, std::string& error);
    const JsonNode& root() const { return root_; }

    // Space for nodes and strings; freed with the document.
    void* allocate(std::size_t bytes, std::size_t align);

private:
    JsonNode root_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace engine
