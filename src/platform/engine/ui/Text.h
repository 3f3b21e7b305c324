#pragma once
// A UI text. The string is kept exactly as set, rich-text tags included ("<size=35>50%</size>"); the renderer
// reads the tags when it lays the text out (see RichText.h).

#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    std::string text;
    std::string font = "default";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1;

    void setText(std::string s) { text = std::move(s); }
    const std::string& getText() const { return text; }
    void setFontStyle(FontStyle s) { fontStyle = s; }
    // The text without its rich-text tags (as shown), or as is when rich text is off.
    std::string plainText() const;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine::ui

TF_ENUM_NAMES(engine::ui::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
TF_ENUM_NAMES(engine::ui::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");
