#pragma once
// The corners of a slab's clear outline: where the girder face of one edge
// meets the face of the next. Shared by the slab and mat-slab passes.
#include <cstdint>
#include <optional>

#include "geometry/geometry.h"

namespace mirn::members {

// The girder face of one outline edge: a segment (kind 1), or (kind 2) the
// circle of Arc (centre and radius) round the arc drawn from the edge's
// first vertex From to its second To, counterclockwise when Ccw.
struct EdgeFace {
  std::int32_t Kind = 0;
  TFloatSegment Seg;
  TArcRec Arc;
  bool Ccw = true;
  TFloatPoint From, To;
};

// The corner where the face of edge A meets the face of the edge after it,
// B; nothing when they do not meet. Straight faces meet where they cross.
// An arc face meets the other face anywhere on the half of its circle that
// runs from the middle of the drawn arc through the corner's vertex: of the
// crossings there, the first met from that middle on. A straight face that
// grazes the circle (its distance from the centre within 5 mm of the
// radius) meets it at the tangent point.
std::optional<TFloatPoint> FaceCorner(const EdgeFace& a, const EdgeFace& b);

}  // namespace mirn::members
