#pragma once
#include <memory>

#include "platform/core/fields.h"

namespace gr {

// What a clip may change on something drawn: whether it shows, its tint and its picture.
// Drawing components (sprites, UI images) implement it so that the animation code needs no
// knowledge of them; a clip's "visible", "color" and "sprite" tracks reach the first component
// of the target object that is a Visual.
class Visual {
  public:
    virtual ~Visual() = default;
    // Usually the drawing component's enabled flag.
    virtual void set_visible(bool visible) = 0;
    virtual void set_color(Color color) = 0;
    // Read back so that a clip fading in can blend from the colour the object has now.
    virtual Color tint() const = 0;
    virtual void set_sprite(std::shared_ptr<const Sprite> sprite) = 0;
};

}  // namespace gr
