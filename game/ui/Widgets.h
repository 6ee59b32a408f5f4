#pragma once
// The game's flat widget kit on the engine's UI model: every screen is built from these, laid out
// in units of the 540 x 960 portrait canvas. Shapes and text stand in for artwork; icons are
// Font Awesome glyphs drawn as text.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::ui {

// The palette the screens share.
inline constexpr glm::vec4 kSky{0.16f, 0.5f, 0.86f, 1.0f};
inline constexpr glm::vec4 kBar{0.05f, 0.12f, 0.24f, 0.9f};
inline constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 0.16f};
inline constexpr glm::vec4 kGold{1.0f, 0.78f, 0.22f, 1.0f};
inline constexpr glm::vec4 kDarkGold{0.36f, 0.22f, 0.0f, 1.0f};
inline constexpr glm::vec4 kGreen{0.25f, 0.8f, 0.38f, 1.0f};
inline constexpr glm::vec4 kGreenShadow{0.1f, 0.5f, 0.22f, 1.0f};
inline constexpr glm::vec4 kIndigo{0.37f, 0.44f, 0.96f, 1.0f};
inline constexpr glm::vec4 kIndigoShadow{0.2f, 0.24f, 0.6f, 1.0f};
inline constexpr glm::vec4 kOrange{0.98f, 0.6f, 0.15f, 1.0f};
inline constexpr glm::vec4 kOrangeShadow{0.66f, 0.36f, 0.05f, 1.0f};
inline constexpr glm::vec4 kRed{0.93f, 0.33f, 0.38f, 1.0f};
inline constexpr glm::vec4 kRedShadow{0.6f, 0.16f, 0.2f, 1.0f};
inline constexpr glm::vec4 kNavy{0.11f, 0.2f, 0.36f, 1.0f};
inline constexpr glm::vec4 kNight{0.07f, 0.15f, 0.27f, 1.0f};
inline constexpr glm::vec4 kRoad{0.24f, 0.26f, 0.3f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSoft{1.0f, 1.0f, 1.0f, 0.8f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};

// A child with a rect transform (stretched over its parent until placed).
engine::GameObject& Node(engine::GameObject& parent, const std::string& name);
engine::RectTransform& RectOf(engine::GameObject& o);

// A flat shape. Decoration lets taps through; panels that must stop taps turn raycastTarget on.
engine::Image& Shape(engine::GameObject& parent, const std::string& name, glm::vec4 color);

engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                    glm::vec4 color = kWhite, bool bold = false,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A Font Awesome glyph ("\uf1b9" is a car).
engine::Text& Icon(engine::GameObject& parent, const std::string& name, const char* glyph, int fontSize,
                   glm::vec4 color);

// A button that looks pressable: its face over a darker copy a few units below. The button object
// itself draws nothing, so hiding it hides both. Its first two children are "Shadow" and "Face".
engine::Button& RaisedButton(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                             glm::vec2 position, glm::vec4 color, glm::vec4 shadow);

// A raised button with a caption (child "Label" of its face) and an optional icon left of it.
engine::Button& CaptionButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                              glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec4 color,
                              glm::vec4 shadow, const char* glyph = nullptr, int fontSize = 32);

// The caption of a CaptionButton.
engine::Text* CaptionOf(engine::Button& button);

// The coin: a disc with a dollar sign.
engine::GameObject& Coin(engine::GameObject& parent, const std::string& name, float size, glm::vec4 disc = kGold,
                         glm::vec4 sign = kDarkGold);

// A full-screen panel: a shade that takes every tap behind it, and a card in the middle with a
// title. Hidden until shown. Answers the card; the panel is its parent.
engine::GameObject& ModalPanel(engine::GameObject& canvas, const std::string& name, const std::string& title,
                               glm::vec2 cardSize, glm::vec4 cardColor = kNavy);

}  // namespace game::ui
