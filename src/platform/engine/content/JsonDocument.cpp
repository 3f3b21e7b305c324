/*
 * Turns JSON text into a read-only tree kept in memory blocks that the JsonDocument owns. The SAX
 * parser calls JsonBuilder for each token; finished values wait on a scratch stack until their
 * array or object closes, are then copied as one run into the blocks, and the parent gets a node
 * pointing at them. Members are sorted by key at that moment, which both the duplicate check and
 * JsonNode::find rely on. Nodes, keys and strings point into the blocks, so they stay valid only
 * until the document is parsed into again or destroyed.
 */
#include "platform/engine/content/JsonDocument.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

namespace engine {

using json = nlohmann::json;

// Integers beyond 2^53 may be rounded here, because a double cannot hold them all. A node that is
// not a number gives 0, so callers that care test isNumber() first.
double JsonNode::number() const {
    switch (type_) {
        case Type::Int: return static_cast<double>(i_);
        case Type::Unsigned: return static_cast<double>(u_);
        case Type::Float: return d_;
        default: return 0;
    }
}

std::span<const JsonNode> JsonNode::elements() const {
    if (!isArray() || count_ == 0) return {};
    return {elements_, count_};
}

std::span<const JsonMember> JsonNode::members() const {
    if (!isObject() || count_ == 0) return {};
    return {members_, count_};
}

// Can be called on a node of another type: members() is then empty and the result is null.
const JsonNode* JsonNode::find(std::string_view key) const {
    auto m = members();
    // Field objects are small: a scan that compares lengths first beats a binary search of string orders.
    if (m.size() <= 16) {
        for (const JsonMember& member : m)
            if (member.key == key) return &member.value;
        return nullptr;
    }
    // Relies on the key order set in end_object. lower_bound gives the first key that is not less
    // than the wanted one, which may be a different key, so equality is tested afterwards.
    auto it = std::lower_bound(m.begin(), m.end(), key, [](const JsonMember& a, std::string_view k) { return a.key < k; });
    return it != m.end() && it->key == key ? &it->value : nullptr;
}

std::string JsonNode::numberText() const {
    switch (type_) {
        case Type::Int: return std::to_string(i_);
        case Type::Unsigned: return std::to_string(u_);
        // The library's dump gives the short form that reads back to the same double, where
        // std::to_string would turn 1.5 into 1.500000.
        case Type::Float: return json(d_).dump();
        default: return {};
    }
}

std::string JsonNode::describe() const {
    switch (type_) {
        case Type::Null: return "null";
        case Type::Bool: return b_ ? "true" : "false";
        case Type::Int:
        case Type::Unsigned:
        case Type::Float: return numberText();
        case Type::String: {
            std::string_view s = string();
            // The limit counts bytes, not characters.
            bool cut = s.size() > 40;
            if (cut) {
                // Cut on a character boundary so the message stays valid UTF-8.
                std::size_t n = 40;
                while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
                // If a two-byte character fills bytes 39 and 40, s[40] is a continuation byte, so
                // n steps back to 39 and the whole character is dropped.
                s = s.substr(0, n);
            }
            // The replace handler matters: with the default one, dump throws on text that is not
            // valid UTF-8, and building an error message would itself fail.
            return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace) + (cut ? "..." : "");
        }
        case Type::Array: return count_ == 0 ? "an empty array" : "an array of " + std::to_string(count_);
        case Type::Object: return "an object";
    }
    return "a value";
}

// ---------------------------------------------------------------- the document

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

// Hands out the next bytes of the newest block after padding to the alignment: a position 5 past a
// multiple of 8 with align 8 is padded by 3. Nothing is released singly, and whatever is left of a
// block goes unused once a new one is started.
void* JsonDocument::allocate(std::size_t bytes, std::size_t align) {
    // An empty array or object still asks for space; one byte gives it an address of its own.
    if (bytes == 0) bytes = 1;
    auto misalign = reinterpret_cast<std::uintptr_t>(next_) % align;
    std::size_t pad = misalign ? align - misalign : 0;
    if (!next_ || pad + bytes > left_) {
        // Blocks grow with the document; a large request gets a block of its own.
        std::size_t size = std::max<std::size_t>(bytes + align, blocks_.size() < 4 ? 64 * 1024 : 1024 * 1024);
        // The first four blocks are at least 64 KiB and later ones at least 1 MiB. Asking for
        // bytes + align makes the request fit whatever padding the new block's address calls for.
        blocks_.push_back(std::make_unique<std::byte[]>(size));
        next_ = blocks_.back().get();
        left_ = size;
        misalign = reinterpret_cast<std::uintptr_t>(next_) % align;
        pad = misalign ? align - misalign : 0;
    }
    std::byte* p = next_ + pad;
    next_ = p + bytes;
    left_ -= pad + bytes;
    return p;
}

// Builds the tree from the parser's events. Values of an open array or object wait on a scratch stack and are
// copied into the arena, contiguous, when it closes.
struct JsonBuilder final : nlohmann::json_sax<json> {
    // An array or object that is still open. Entries of an inner frame lie above those of the
    // outer one on the shared scratch stack, so the start index alone marks which entries belong
    // to it.
    struct Frame {
        bool object;
        std::size_t start;         // first scratch entry of this frame
        std::string_view key;      // objects: the key of the value that comes next
    };

    JsonDocument& doc;
    JsonNode root;
    // Array elements are stored here as members with an empty key, so both kinds of container
    // share one stack.
    std::vector<JsonMember> scratch;
    std::vector<Frame> frames;
    std::string error;

    explicit JsonBuilder(JsonDocument& d) : doc(d) { scratch.reserve(256); }

    // Takes each finished value, closed arrays and objects included. With no frame open the value
    // is the document's root; otherwise it joins the innermost frame, under the key that was read
    // just before it.
    bool put(const JsonNode& n) {
        if (frames.empty()) {
            root = n;
            return true;
        }
        Frame& f = frames.back();
        scratch.push_back({f.object ? f.key : std::string_view{}, n});
        return true;
    }
    // Keeps the first message only. The false it returns makes the parser stop when a callback
    // passes it on.
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    // Copies the text into the document, because the parser's string is only lent for the length
    // of the callback. The copy has no terminating zero, so it must be used with its length.
    std::string_view keep(const std::string& s) {
        if (s.empty()) return {};
        auto* p = static_cast<char*>(doc.allocate(s.size(), 1));
        std::memcpy(p, s.data(), s.size());
        return {p, s.size()};
    }

    bool null() override { return put(JsonNode{}); }
    bool boolean(bool v) override {
        JsonNode n;
        n.type_ = JsonNode::Type::Bool;
        n.b_ = v;
        return put(n);
    }
    // A zero that arrives here, as "-0" does, is typed Unsigned, which keeps Int for negative
    // values alone.
    bool number_integer(number_integer_t v) override {
        JsonNode n;
        n.type_ = v < 0 ? JsonNode::Type::Int : JsonNode::Type::Unsigned;
        n.i_ = v;
        return put(n);
    }
    bool number_unsigned(number_unsigned_t v) override {
        JsonNode n;
        n.type_ = JsonNode::Type::Unsigned;
        n.u_ = v;
        return put(n);
    }
    // An integer too large for 64 bits arrives here too, since the parser falls back to a double,
    // so it does not count as isInteger().
    bool number_float(number_float_t v, const string_t&) override {
        JsonNode n;
        n.type_ = JsonNode::Type::Float;
        n.d_ = v;
        return put(n);
    }
    bool string(string_t& v) override {
        // The length is stored in the 32-bit count_.
        if (v.size() > 0xFFFFFFFFu) return fail("a string is too long");
        JsonNode n;
        n.type_ = JsonNode::Type::String;
        std::string_view s = keep(v);
        // keep returns a null pointer for empty text; the literal keeps s_ pointing at something.
        n.s_ = s.data() ? s.data() : "";
        n.count_ = static_cast<std::uint32_t>(v.size());
        return put(n);
    }
    bool binary(binary_t&) override { return fail("binary values are not allowed"); }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool key(string_t& k) override {
        frames.back().key = keep(k);
        return true;
    }

    bool end_array() override {
        // Copied, not referenced, because the frame is popped below. The pop has to come before
        // put, which would otherwise add the array to itself and not to its parent.
        Frame f = frames.back();
        std::size_t count = scratch.size() - f.start;
        auto* elements = static_cast<JsonNode*>(doc.allocate(sizeof(JsonNode) * count, alignof(JsonNode)));
        for (std::size_t i = 0; i < count; ++i) new (&elements[i]) JsonNode(scratch[f.start + i].value);
        scratch.resize(f.start);
        frames.pop_back();
        JsonNode n;
        n.type_ = JsonNode::Type::Array;
        n.elements_ = elements;
        n.count_ = static_cast<std::uint32_t>(count);
        return put(n);
    }

    bool end_object() override {
        Frame f = frames.back();
        std::size_t count = scratch.size() - f.start;
        auto* members = static_cast<JsonMember*>(doc.allocate(sizeof(JsonMember) * count, alignof(JsonMember)));
        for (std::size_t i = 0; i < count; ++i) new (&members[i]) JsonMember(scratch[f.start + i]);
        // Sorting puts equal keys side by side, so comparing neighbours finds each duplicate.
        std::sort(members, members + count, [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; });
        for (std::size_t i = 1; i < count; ++i)
            if (members[i].key == members[i - 1].key) {
                // The frame is still on the stack here, so the location includes this object.
                std::string where = location();
                return fail("duplicate key \"" + std::string(members[i].key) + "\"" + (where.empty() ? "" : " in " + where));
            }
        scratch.resize(f.start);
        frames.pop_back();
        JsonNode n;
        n.type_ = JsonNode::Type::Object;
        n.members_ = members;
        n.count_ = static_cast<std::uint32_t>(count);
        return put(n);
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string what = ex.what();
        auto close = what.find("] ");
        // Cuts the library's "[json.exception...] " prefix, leaving the readable part of the
        // message.
        if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos) what = what.substr(close + 2);
        return fail(what);
    }

    bool open(bool object) {
        // Counts the frames already open, so 200 levels are accepted and the 201st is refused.
        if (static_cast<int>(frames.size()) >= JsonDocument::kMaxDepth) return fail("nested too deeply");
        if (frames.size() >= 1 && scratch.size() - frames.back().start >= 0xFFFFFFFFu)
            return fail("too many values in one array or object");
        frames.push_back({object, scratch.size(), {}});
        return true;
    }

    // Where the innermost open frame lies, as objects[0].components[1].fields.
    std::string location() const {
        // Each step is read from a frame and its parent: an object gives the key now being filled,
        // an array gives the number of elements finished before this one. Two finished elements
        // put the child's start 2 above the array's, which prints as [2]. The outermost frame has
        // no parent and adds nothing.
        std::string out;
        for (std::size_t j = 1; j < frames.size(); ++j) {
            const Frame& parent = frames[j - 1];
            if (parent.object) {
                if (!out.empty()) out += ".";
                out += parent.key;
            } else {
                out += "[" + std::to_string(frames[j].start - parent.start) + "]";
            }
        }
        return out;
    }
};

bool JsonDocument::parse(std::string_view text, std::string& error) {
    root_ = JsonNode{};
    // Frees the memory behind every node and view taken from the previous content.
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
    JsonBuilder builder(*this);
    // The last two arguments make text after the document an error and let comments through.
    bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, true);
    if (!ok || !builder.error.empty()) {
        error = builder.error.empty() ? "not a JSON document" : builder.error;
        // A failed parse may already have filled blocks; they are dropped so the document ends up
        // null and empty.
        root_ = JsonNode{};
        blocks_.clear();
        next_ = nullptr;
        left_ = 0;
        return false;
    }
    // Copying the root node is enough, as everything below it already lies in the blocks.
    root_ = builder.root;
    return true;
}

}  // namespace engine
