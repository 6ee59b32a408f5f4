/*
 * Builds the screens' widgets by composing small builders: a node with a rect transform gains an
 * image or text, and buttons, coins and panels are assembled from those. Each builder attaches its
 * result to the given parent at once and returns a reference into that tree, so callers adjust it
 * in place. Child order and child names are part of the contract, because captions are later found
 * through them.
 */
#include "game/ui/Widgets.h"

#include <cmath>

namespace game::ui {

using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;

GameObject& Node(GameObject& parent, const std::string& name) {
  GameObject& o = parent.AddChild(name);
  o.AddComponent<engine::RectTransform>();
  return o;
}

// The object must already have a RectTransform, since the result is dereferenced unchecked; Node
// adds one to whatever it creates.
engine::RectTransform& RectOf(GameObject& o) { return *o.GetComponent<engine::RectTransform>(); }

engine::Image& Shape(GameObject& parent, const std::string& name, vec4 color) {
  engine::Image& image = Node(parent, name).AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

engine::Text& Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize, vec4 color,
                    bool bold, TextAnchor alignment) {
  engine::Text& t = Node(parent, name).AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.alignment = alignment;
  return t;
}

engine::Text& Icon(GameObject& parent, const std::string& name, const char* glyph, int fontSize, vec4 color) {
  engine::Text& t = Label(parent, name, glyph, fontSize, color);
  t.icon = true;
  t.wrap = false;
  return t;
}

engine::Button& RaisedButton(GameObject& parent, const std::string& name, vec2 anchor, vec2 size, vec2 position,
                             vec4 color, vec4 shadow) {
  GameObject& o = Node(parent, name);
  RectOf(o).Place(anchor, size, position);
  // Both offsets are -8, which moves the shadow down without resizing it. It is added before the
  // face, so it is child 0.
  RectOf(Shape(o, "Shadow", shadow).gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -8.0f}, {0.0f, -8.0f});
  GameObject& face = Shape(o, "Face", color).gameObject();
  RectOf(face).Stretch();
  // A lighter upper half reads as a glossy face.
  RectOf(Shape(face, "Shine", {1.0f, 1.0f, 1.0f, 0.12f}).gameObject()).Stretch({0.0f, 0.5f}, {1.0f, 1.0f});
  return o.AddComponent<engine::Button>();
}

engine::Button& CaptionButton(GameObject& parent, const std::string& name, const std::string& caption, vec2 anchor,
                              vec2 size, vec2 position, vec4 color, vec4 shadow, const char* glyph, int fontSize) {
  engine::Button& button = RaisedButton(parent, name, anchor, size, position, color, shadow);
  // Child 1 is the face, as RaisedButton adds the shadow first; reordering them would break this
  // and CaptionOf.
  GameObject& face = button.gameObject().Child(1);
  // At font size 32 the icon strip is 44.8 wide and the label starts after it; with no glyph the
  // label spans the whole face.
  const float iconWidth = glyph ? static_cast<float>(fontSize) * 1.4f : 0.0f;
  engine::Text& label = Label(face, "Label", caption, fontSize, kWhite, true);
  RectOf(label.gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {iconWidth, 0.0f}, {0.0f, 0.0f});
  if (glyph) {
    RectOf(Icon(face, "Icon", glyph, fontSize, kWhite).gameObject())
        .Place({0.0f, 0.5f}, {iconWidth, size.y}, {std::round(static_cast<float>(fontSize) * 0.4f), 0.0f});
  }
  return button;
}

engine::Text* CaptionOf(engine::Button& button) {
  GameObject& o = button.gameObject();
  // A button with fewer than two children has no face to search, and one from RaisedButton alone
  // has no label; both give null.
  if (o.ChildCount() < 2) return nullptr;
  GameObject* label = o.Child(1).FindChild("Label");
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

GameObject& Coin(GameObject& parent, const std::string& name, float size, vec4 disc, vec4 sign) {
  engine::Text& coin = Icon(parent, name, "\uf111", static_cast<int>(size), disc);
  // The cast drops the fraction: a size of 50 gives a disc of 50 and a sign of 27. Only the sign
  // is placed here; positioning the disc is left to the caller.
  RectOf(Icon(coin.gameObject(), "Sign", "\uf155", static_cast<int>(size * 0.55f), sign).gameObject())
      .Place({0.5f, 0.5f}, {size, size});
  return coin.gameObject();
}

GameObject& ModalPanel(GameObject& canvas, const std::string& name, const std::string& title, vec2 cardSize,
                       vec4 cardColor) {
  engine::Image& shade = Shape(canvas, name, kShade);
  shade.raycastTarget = true;  // nothing behind the panel takes a tap
  GameObject& panel = shade.gameObject();
  RectOf(panel).Stretch();
  engine::Image& card = Shape(panel, "Card", cardColor);
  card.raycastTarget = true;
  RectOf(card.gameObject()).Place({0.5f, 0.5f}, cardSize);
  if (!title.empty()) {
    RectOf(Label(card.gameObject(), "Title", title, 44, kWhite, true).gameObject())
        .Place({0.5f, 1.0f}, {cardSize.x - 40.0f, 70.0f}, {0.0f, -24.0f});
  }
  // Switches off the shade, not the card returned below, so showing the panel means activating the
  // card's parent.
  panel.SetActive(false);
  return card.gameObject();
}

}  // namespace game::ui
