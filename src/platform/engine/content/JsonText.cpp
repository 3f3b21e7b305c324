/*
 * Parses content text into an nlohmann document and words values for error messages. The parser
 * reports events to a Builder, which puts every value in place as it arrives and keeps the
 * containers still open on a stack. For a member of an object, key() makes the entry first and the
 * value event after it fills it. A handler that returns false stops the parse, and parse() then
 * hands out the Builder's message and resets the document to null.
 */
#include "platform/engine/content/JsonText.h"

#include <vector>

namespace engine {

using json = nlohmann::json;

namespace {

// Builds the document as the parser reads it, so a duplicate key can be caught (the stock parser keeps the
// last value without a word).
class Builder final : public nlohmann::json_sax<json> {
public:
    explicit Builder(json& root) : root_(root) {}

    bool null() override { return put(json(nullptr)); }
    bool boolean(bool v) override { return put(json(v)); }
    bool number_integer(number_integer_t v) override { return put(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(json(v)); }
    bool string(string_t& v) override { return put(json(std::move(v))); }
    bool binary(binary_t&) override { return fail("binary values are not allowed"); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    // Inserts the key with a null placeholder that the next value event overwrites. The message
    // takes its key from the map entry because emplace may already have moved k away.
    bool key(string_t& k) override {
        auto& obj = stack_.back().value->get_ref<json::object_t&>();
        auto [it, inserted] = obj.emplace(std::move(k), nullptr);
        if (!inserted) {
            std::string where = location();
            return fail("duplicate key \"" + it->first + "\"" + (where.empty() ? "" : " in " + where));
        }
        // Both pointers stay good because map entries do not move when others are added. A nested
        // object may overwrite them, but the outer value is placed by then and the parser reports
        // a new key before the next member.
        slot_ = &it->second;
        slotKey_ = &it->first;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string what = ex.what();
        auto close = what.find("] ");
        if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos) what = what.substr(close + 2);
        return fail(what);
    }

    const std::string& error() const { return error_; }

private:
    struct Level {
        json* value;
        const std::string* key;  // its key in the enclosing object, or null inside an array / at the top
    };

    // Stores v as the root, as the next array element or in the slot that key() prepared, and
    // returns where it now lives. push_back may move an array's elements, but the stack holds no
    // pointer to them then: a child container is closed before its next sibling arrives.
    json* place(json&& v, const std::string*& key) {
        key = nullptr;
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json* parent = stack_.back().value;
        if (parent->is_array()) {
            parent->push_back(std::move(v));
            return &parent->back();
        }
        *slot_ = std::move(v);
        key = slotKey_;
        return slot_;
    }
    bool put(json&& v) {
        const std::string* key;
        place(std::move(v), key);
        return true;
    }
    bool open(json&& v) {
        // Counts the containers already open, so kMaxDepth of them may nest and one more fails.
        // Scalars do not count.
        if (static_cast<int>(stack_.size()) >= JsonText::kMaxDepth) return fail("nested too deeply");
        const std::string* key;
        json* at = place(std::move(v), key);
        stack_.push_back({at, key});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }
    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    // Where the innermost open object lies, as objects[0].components[1].fields.
    std::string location() const {
        std::string out;
        // Starts at 1 because the root has neither key nor index. An open child is the last
        // element of its parent array, hence size() - 1. For a repeated key in {"objects":
        // [{...}]} level 1 adds "objects" and level 2 adds "[0]", giving "objects[0]".
        for (std::size_t i = 1; i < stack_.size(); ++i) {
            const json* parent = stack_[i - 1].value;
            if (parent->is_array()) {
                out += "[" + std::to_string(parent->size() - 1) + "]";
            } else if (stack_[i].key) {
                if (!out.empty()) out += ".";
                out += *stack_[i].key;
            }
        }
        return out;
    }

    json& root_;
    std::vector<Level> stack_;
    json* slot_ = nullptr;
    const std::string* slotKey_ = nullptr;
    std::string error_;
};

}  // namespace

bool JsonText::parse(std::string_view text, json& out, std::string& error) {
    out = json();
    Builder builder(out);
    // The last two arguments make text after the document an error and let the parser skip
    // comments.
    bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, true);
    if (!ok || !builder.error().empty()) {
        error = builder.error().empty() ? "not a JSON document" : builder.error();
        out = json();
        return false;
    }
    return true;
}

std::string JsonText::describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return v.dump();
        case json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            // The limit is in bytes. Dumping adds quotes and escapes, and the replace handler
            // keeps invalid UTF-8 from throwing while a message is being built.
            if (s.size() <= 40) return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
            // Cut on a character boundary so the message stays valid UTF-8.
            std::size_t cut = 40;
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
            // If a two-byte character fills bytes 39 and 40, s[40] is a continuation byte, so cut
            // steps back to 39 and the whole character is left out.
            return json(s.substr(0, cut)).dump(-1, ' ', false, json::error_handler_t::replace) + "...";
        }
        case json::value_t::array: return v.empty() ? "an empty array" : "an array of " + std::to_string(v.size());
        case json::value_t::object: return "an object";
        default: return "a value";
    }
}

}  // namespace engine
