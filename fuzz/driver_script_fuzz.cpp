// Fuzzes the automation driver's script parser (tokenizer and command parser) with arbitrary text: the driver
// reads whatever a user or another program gives it. Nothing runs; only parsing is exercised. Beyond "no crash,
// no out-of-bounds access" (the sanitizers watch that), it checks that a malformed line is refused only with a
// ScriptError, and that every target a command holds reads back the same from its own text.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/driver/Script.h"

namespace {

void checkTarget(const driver::Target& t) {
    // "static Class" (a call's class without the method) is not a whole target on its own.
    if (t.base.kind == driver::TargetBase::Kind::Static && t.base.member.empty()) return;
    driver::Target again = driver::parseTarget(t.text);
    if (again.base.kind != t.base.kind || again.steps.size() != t.steps.size() || again.base.name != t.base.name ||
        again.base.segments != t.base.segments || again.base.index != t.base.index)
        std::abort();
    for (std::size_t i = 0; i < t.steps.size(); ++i)
        if (again.steps[i].kind != t.steps[i].kind || again.steps[i].name != t.steps[i].name ||
            again.steps[i].index != t.steps[i].index)
            std::abort();
}

void checkLine(std::string_view line, int number) {
    std::optional<driver::Command> c;
    try {
        c = driver::parseLine(line, number);
    } catch (const driver::ScriptError&) {
        return;
    }
    if (!c) return;
    if (c->line != number) std::abort();
    for (const auto& t : c->targets) checkTarget(t);
    if (c->query && c->query->target) checkTarget(*c->query->target);
    if (c->rhsQuery && c->rhsQuery->target) checkTarget(*c->rhsQuery->target);
    // Values that may name a target are parsed as one only when they run; parsing them must still be safe.
    for (const auto& a : c->args)
        if (a.kind == driver::Literal::Kind::Word) try {
                driver::parseTarget(a.text);
            } catch (const driver::ScriptError&) {
            }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        checkLine(line, ++number);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
