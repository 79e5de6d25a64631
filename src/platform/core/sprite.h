#pragma once
#include <memory>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/visual.h"

namespace gr {

// A picture drawn by its object's world transform: the quad is the sprite's world size around
// its pivot. Drawn back to front by world z (larger z is farther), then by `order`.
class SpriteRenderer : public Component, public Visual {
  public:
    GR_COMPONENT(SpriteRenderer)
    static void describe(ClassBuilder<SpriteRenderer>& c);

    std::shared_ptr<const Sprite> sprite;
    Color color{1.0f};
    bool flip_x = false;
    bool flip_y = false;
    int order = 0;
    // Where the object's origin sits on the picture (0..1 of its size, y up).
    glm::vec2 pivot{0.5f, 0.5f};
    // World size of the picture; zero means the picture's own size at 100 pixels a unit.
    glm::vec2 size{0.0f};
    // The part of the picture shown, as a material's texture scale and offset: u runs from
    // offset.x to offset.x + scale.x across the quad (v likewise, from the bottom).
    glm::vec2 texture_scale{1.0f};
    glm::vec2 texture_offset{0.0f};

    glm::vec2 world_size() const;
    void set_sprite(std::shared_ptr<const Sprite> s) override { sprite = std::move(s); }
    void set_visible(bool v) override { set_enabled(v); }
    void set_color(Color c) override { color = c; }
    Color tint() const override { return color; }
};

// Text in the world (a counter on a weapon). `char_size` is the height of a line in world
// units; the text is centred on the object unless `anchor` says otherwise (0..1, y up).
// `outline`: a rim of that colour around the glyphs (none while its alpha is 0), so that a pale
// text stays readable over smoke or a pale backdrop.
class TextMesh : public Component {
  public:
    GR_COMPONENT(TextMesh)
    static void describe(ClassBuilder<TextMesh>& c);

    std::string text;
    float char_size = 0.4f;
    Color color{1.0f};
    glm::vec2 anchor{0.5f, 0.5f};
    bool bold = false;
    int order = 0;
    Color outline{0.0f};
};

}  // namespace gr
