/*
 * Turns an image into a single quad. Draw takes the rectangle, shrinks it to the picture's
 * proportions if asked, cuts it down to the filled part and appends the result to the draw list.
 * The fill comes after the fitting, so fillAmount is a fraction of the fitted picture.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace ui {
ARCHERY_CLASS(Image);

void Image::Reflect(core::ClassBuilder<Image>& c) {
    c.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetNativeSize() {
    core::Vector2 size = sprite.nativeSize();
    RectTransform* rt = rectTransform();
    // A picture without a width or height leaves the rectangle as it is instead of collapsing it.
    if (!rt || size.x <= 0 || size.y <= 0) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void Image::Draw(UIDrawList& list) const {
    const RectTransform* rt = rectTransform();
    if (!rt || color.a <= 0) return;
    core::Rect r = rt->rect();
    core::Vector2 uvMin{0, 0}, uvMax{1, 1};

    if (preserveAspect) {
        core::Vector2 native = sprite.nativeSize();
        if (native.x > 0 && native.y > 0 && r.width > 0 && r.height > 0) {
            // The smaller ratio makes both sides fit: a 50x50 picture in a 200x100 rectangle gets
            // min(4, 2) = 2, so 100x100. With a pivot of 0.5, r.x then goes from -100 to -50,
            // which keeps the pivot at the local origin.
            float scale = std::min(r.width / native.x, r.height / native.y);
            core::Vector2 fitted = native * scale;
            core::Vector2 pivot = rt->pivot();
            r = {r.x + (r.width - fitted.x) * pivot.x, r.y + (r.height - fitted.y) * pivot.y,
                 fitted.x, fitted.y};
        }
    }

    if (type == Type::Filled) {
        float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        float& start = axis == 0 ? r.x : r.y;
        float& length = axis == 0 ? r.width : r.height;
        if (fillOrigin == 1) {
            // Needs the full length, so it runs before the length is cut. With length 200 and
            // amount 0.25 the start moves by 150 and the texture range begins at 0.75: the picture
            // is uncovered, not squeezed.
            start += length * (1 - amount);
            uvMin[axis] = 1 - amount;
        } else {
            uvMax[axis] = amount;
        }
        length *= amount;
    }

    const core::Transform& t = transform();
    auto at = [&](float x, float y) {
        core::Vector3 p = t.TransformPoint({x, y, 0});
        return core::Vector2{p.x, p.y};
    };
    UIQuad quad;
    quad.corners = {at(r.x, r.y), at(r.x + r.width, r.y), at(r.x + r.width, r.y + r.height),
                    at(r.x, r.y + r.height)};
    quad.uvs = {uvMin, core::Vector2{uvMax.x, uvMin.y}, uvMax, core::Vector2{uvMin.x, uvMax.y}};
    quad.color = color;
    // Hands over the address of this image's own sprite, so the image must outlive the use of the
    // list.
    quad.sprite = sprite.empty() ? nullptr : &sprite;
    quad.object = &gameObject();
    list.items.emplace_back(quad);
}

}  // namespace ui
