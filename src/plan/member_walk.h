#pragma once
// The member walk of a repaint: footings and columns per plan point (this
// floor, then the floor above), strip footings, girders, walls, mat slabs and
// slabs on ground, in that order. Each member's outline is handed to a
// visitor (the canvas drawing, the print, or none) and, while the kind's
// frame request is set, registered as an excavation frame; each request is
// cleared after its kind. The calculation walks without a visitor, the
// repaint with one: the frames come out the same.
#include <cstdint>
#include <string>

#include "excavation/member_outline_state.h"
#include "plan/member_outlines.h"
#include "plan/plan_store.h"
#include "plan/section_lookups.h"
#include "platform/canvas.h"

namespace mirn::plan {

class MemberWalk;

// Plan metres to device pixels.
struct PlanMapping {
  std::int32_t PlanOriginX = 0;
  std::int32_t PlanOriginY = 0;
  float PlanScale = 0;
  Point Map(float x, float y) const;
  int Length(float r) const;
};

class MemberVisitor {
 public:
  virtual ~MemberVisitor() = default;
  // Whether the visitor shows the members (colours and their one-shot state
  // changes apply only then).
  virtual bool Shows() const { return true; }
  // The footing or column of plan point `point` just built (pass 1: this
  // floor; pass 2: the floor above), its name and colour.
  virtual void Footing(MemberWalk& walk, int point, int pass, const std::string& name, Colour colour) = 0;
  // The girder or wall run first..last of `line` just built.
  virtual void Run(MemberWalk& walk, int line, int first, int last, Colour colour) = 0;
};

// Draws the outline of the girder or wall run just built: its polygon, or
// on an arc segment the two arcs joined by the end lines.
void DrawRunOutline(Canvas& canvas, const PlanMapping& map, const MemberWalk& walk, const excavation::TPlanLineRec& s);

// Draws the members on a canvas as the plan shows them.
class CanvasMemberVisitor : public MemberVisitor {
 public:
  CanvasMemberVisitor(Canvas& canvas, const PlanMapping& mapping) : canvas_(canvas), map_(mapping) {}
  void Footing(MemberWalk& walk, int point, int pass, const std::string& name, Colour colour) override;
  void Run(MemberWalk& walk, int line, int first, int last, Colour colour) override;

 private:
  Canvas& canvas_;
  PlanMapping map_;
};

class MemberWalk {
 public:
  // floorLevel: the floor's level from the project header.
  MemberWalk(TFszStore& store, SectionLookups& lookups, float floorLevel)
      : store(store), lookups(lookups), outline(store.outline), outlines(store, lookups, outline, floorLevel) {}

  // Step 5 of the repaint: every member kind in turn; PlanItemKind is left at 4.
  void WalkMembers(MemberVisitor* visitor);

  // The footing and column of one plan point, both passes.
  void DrawFootingOutline(int point, MemberVisitor* visitor);
  // The run containing segment seg; returns first x 1000 + last.
  int DrawMemberRun(int line, int seg, MemberVisitor* visitor);
  void DrawGirderRun(int line, int first, int last, MemberVisitor* visitor);
  // The run walk over one plan line.
  void WalkRuns(int line, MemberVisitor* visitor);
  void MakeRPlateFrames();
  void MakeSlabFrames();

  TFszStore& store;
  SectionLookups& lookups;
  excavation::MemberOutlineState& outline;  // the store's
  MemberOutlines outlines;

 private:
  void MakeSlabKindFrames(bool mat);
};

}  // namespace mirn::plan
