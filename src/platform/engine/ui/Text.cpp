/*
 * Registers the text component's methods and fields, and derives the visible characters from the
 * tagged string by joining the runs that RichText::parse returns.
 */
#include "platform/engine/ui/Text.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/ui/RichText.h"

namespace engine::ui {

TF_COMPONENT(Text, [](auto& c) {
    c.template base<Graphic>();
    c.method("setText", &Text::setText);
    c.method("text", &Text::getText);
    c.method("plainText", &Text::plainText);
});

std::string Text::plainText() const {
    if (!supportRichText) return text;
    std::string out;
    // The style arguments only serve the parser here: each run's text is kept and its styling
    // dropped. An empty string without runs gives an empty result.
    for (const auto& run : RichText::parse(text, fontSize, color, fontStyle)) out += run.text;
    return out;
}

void Text::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    v.field("text", text);
    v.field("font", font);
    v.field("fontSize", fontSize);
    v.field("fontStyle", fontStyle);
    v.field("alignment", alignment);
    v.field("supportRichText", supportRichText);
    v.field("lineSpacing", lineSpacing);
}

}  // namespace engine::ui
