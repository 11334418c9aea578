// Where an object sits on the UI canvas: anchors, pivot and offsets relative to its parent.
#pragma once

#include "engine/math.h"

namespace Engine {

// Layout data of one object. Anchors and pivot are fractions of the parent's rectangle (0,0 top-left);
// offsets are in reference-canvas pixels (1920x1080), y growing downwards.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // pivot offset from the anchors' reference point
  Vec2 sizeDelta{100, 100};     // size beyond the anchors' span
  Vec2 localScale{1, 1};
  float localRotation = 0;      // degrees, clockwise about the pivot; turns how it is drawn, not its layout
  Vec2 minSize{0, 0};           // the rectangle never gets smaller than this (reference units)
  Vec2 maxSize{0, 0};           // nor larger than this on an axis where it is above 0; clamped about the pivot

  // The rectangle in the parent's own units (origin at the parent's top-left), before localScale.
  Rect LocalRect(Vec2 parentSize) const {
    float minX = anchorMin.x * parentSize.x, maxX = anchorMax.x * parentSize.x;
    float minY = anchorMin.y * parentSize.y, maxY = anchorMax.y * parentSize.y;
    float w = maxX - minX + sizeDelta.x, h = maxY - minY + sizeDelta.y;
    if (maxSize.x > 0 && w > maxSize.x) w = maxSize.x;
    if (maxSize.y > 0 && h > maxSize.y) h = maxSize.y;
    if (w < minSize.x) w = minSize.x;
    if (h < minSize.y) h = minSize.y;
    float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
  }

  // Fills the parent, inset by the given margins.
  RectTransform& Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    return *this;
  }
  // A fixed size, its pivot at anchor (both fractions of the parent), moved by offset.
  RectTransform& Place(Vec2 anchor, Vec2 size, Vec2 offset = {0, 0}) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = offset;
    return *this;
  }
  // Spans the parent's width at a fixed height, its top edge `top` below the parent's top.
  RectTransform& TopBand(float top, float height, float left = 0, float right = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 0};
    pivot = {0.5f, 0};
    sizeDelta = {-(left + right), height};
    anchoredPosition = {(left - right) * 0.5f, top};
    return *this;
  }
};

}  // namespace Engine
