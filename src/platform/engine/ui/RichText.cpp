/*
 * Turns marked-up text into runs of uniform style in one pass over the string. parse() keeps a
 * stack of styles whose top applies to the text being read: applyOpen() fills in a copy of the top
 * for an opening tag, and a matching closing tag pops it. Text between tags, and tags that are not
 * accepted, go through append(), which merges neighbours of equal style.
 */
#include "platform/engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace engine::ui {

namespace {

struct Style {
    std::string tag;  // the tag that opened this level ("" at the base)
    int size;
    bool bold;
    bool italic;
    Color color;
};

// Names are matched exactly, in lower case. A failed parse returns nullopt, which ends in the
// whole tag being shown as text.
std::optional<Color> parseColor(std::string_view s) {
    struct Named {
        const char* name;
        Color c;
    };
    static const Named names[] = {{"black", {0, 0, 0, 1}},   {"white", {1, 1, 1, 1}},     {"red", {1, 0, 0, 1}},
                                  {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},      {"yellow", {1, 1, 0, 1}},
                                  {"cyan", {0, 1, 1, 1}},     {"magenta", {1, 0, 1, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                  {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}};
    if (!s.empty() && s[0] == '#') {
        std::string_view hex = s.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha stays 1 when only six digits are given: #FF8000 yields about 1, 0.5, 0 and 1.
        float parts[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            unsigned v = 0;
            auto r = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, v, 16);
            // from_chars stops at the first character that is not a hex digit, so the end pointer
            // is checked too: "1g" would otherwise pass as 1.
            if (r.ec != std::errc() || r.ptr != hex.data() + 2 * i + 2) return std::nullopt;
            parts[i] = static_cast<float>(v) / 255.0f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    for (const auto& n : names)
        if (s == n.name) return n.c;
    return std::nullopt;
}

// An opening tag "name" or "name=value"; false when it is not one we know.
bool applyOpen(std::string_view tag, Style& st) {
    auto eq = tag.find('=');
    std::string_view name = tag.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (name == "b" && eq == std::string_view::npos) {
        st.bold = true;
    } else if (name == "i" && eq == std::string_view::npos) {
        st.italic = true;
    } else if (name == "size" && !value.empty()) {
        int n = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), n);
        // Rejects trailing characters, as in "12px", and sizes of 0 or less.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || n <= 0) return false;
        st.size = n;
    } else if (name == "color" && !value.empty()) {
        auto c = parseColor(value);
        if (!c) return false;
        st.color = *c;
    } else {
        return false;
    }
    // Only the name is kept, without its value, so that a closing size tag matches an opening
    // size=20.
    st.tag = std::string(name);
    return true;
}

void append(std::vector<TextRun>& runs, const Style& st, std::string_view s) {
    if (s.empty()) return;
    if (!runs.empty()) {
        TextRun& last = runs.back();
        // Extending the last run keeps text split by a rejected tag, or by a tag that changes
        // nothing, in one piece.
        if (last.size == st.size && last.bold == st.bold && last.italic == st.italic && last.color == st.color) {
            last.text += s;
            return;
        }
    }
    runs.push_back({std::string(s), st.size, st.bold, st.italic, st.color});
}

}  // namespace

std::vector<TextRun> RichText::parse(std::string_view text, int baseSize, Color baseColor, FontStyle baseStyle) {
    // The base style stays at the bottom: closing tags pop only while more than one level is left,
    // so stack.back() is valid throughout.
    std::vector<Style> stack{{"", baseSize, baseStyle == FontStyle::Bold || baseStyle == FontStyle::BoldAndItalic,
                              baseStyle == FontStyle::Italic || baseStyle == FontStyle::BoldAndItalic, baseColor}};
    std::vector<TextRun> runs;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            append(runs, stack.back(), text.substr(i));
            break;
        }
        append(runs, stack.back(), text.substr(i, open - i));
        std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) {
            append(runs, stack.back(), text.substr(open));
            break;
        }
        std::string_view tag = text.substr(open + 1, close - open - 1);
        bool used = false;
        if (!tag.empty() && tag[0] == '/') {
            std::string_view name = tag.substr(1);
            if (stack.size() > 1 && stack.back().tag == name) {
                stack.pop_back();
                used = true;
            }
        } else {
            // Starting from a copy lets nested tags inherit the outer style, and popping the level
            // restores that style.
            Style next = stack.back();
            if (applyOpen(tag, next)) {
                stack.push_back(next);
                used = true;
            }
        }
        // A rejected tag is appended with its brackets, in the style current at that point.
        if (!used) append(runs, stack.back(), text.substr(open, close - open + 1));
        i = close + 1;
    }
    return runs;
}

}  // namespace engine::ui
