// SVG pictures rasterised by the browser's own 2D canvas, synchronously and at any size: the bundle
// carries the pictures as SVG text (a fraction of their size as PNG), and each is drawn at the size a
// screen shows it, as the desktop build does.
//
// Draws what the game's pictures are made of: <svg> with its viewBox, <g>, <path>, <rect> (rounded
// corners), <circle>, <ellipse>, <line>, <polyline>, <polygon>; fill, stroke and their opacities,
// opacity (multiplied into the shapes beneath), stroke width, caps, joins and miter limit, fill-rule,
// transform, and the same properties in a style attribute. Anything else (gradients, text, images,
// filters, clips) is left out of the picture and named in *note.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/pixel_buffer.h"

namespace Engine::Web {

// The picture at exactly width x height pixels, stretched from its viewBox; width and height 0: at
// its natural size (the svg element's width and height, else its viewBox). nullopt with the reason in
// *error when the text is no SVG or the size is not drawable. *note (may be null) names what was left out.
std::optional<PixelBuffer> RasteriseSvg(std::string_view svg, int width, int height, std::string* error,
                                        std::string* note = nullptr);

// True if the bytes look like an SVG document (an <svg element near the start).
bool LooksLikeSvg(std::string_view bytes);

}  // namespace Engine::Web
