/*
 * Records what the calculation command draws as a list of steps, and builds the floor again from
 * that list when one of them is edited. CaptureStep runs before the command and KeepStep after it;
 * they compare fingerprints of the group to tell whether anything was drawn and whether the list
 * still describes the floor. EditDrawnSteps changes a copy of the steps and gives it to Redraw,
 * which starts from a kept FloorState and sends the later steps through RunCalculationCommand
 * again. StepsReplaying and StepsSettled, both on the group, stop that replay from being recorded
 * as new steps.
 */
#include "plan/floor_replay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "excavation/overlap_resolution.h"
#include "plan/calculation_command.h"
#include "plan/capacity.h"
#include "plan/editing_tools.h"
#include "plan/exca_editing.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/plan_session.h"
#include "plan/plan_tool.h"
#include "plan/recording_tool_controls.h"

namespace mirn::plan {

using excavation::ElementKey;
using excavation::ExcavationGroup;
using excavation::FloorState;
using excavation::FloorStep;
using excavation::FloorSteps;
using excavation::StepKind;
using excavation::TExcaElementRec;
namespace pl = excavation::pick_layout;

namespace {

// An element a frame or 総掘 step draws (or a piece of one).
bool Drawn(const TExcaElementRec& e) {
  return e.CPart() == excavation::kPartMass || e.CPart() == excavation::kPartExtraFrame ||
         e.CPart() == excavation::kPartStripping;
}

// A tag still carried by an element must not be given out again, even if the counter is behind, so
// the highest tag in both lists counts too: with nextSerial 3 and an element tagged 7 the result
// is 8. At kMaxStepSerial the number stops rising.
std::int32_t NextSerial(const ExcavationGroup& g) {
  std::int32_t n = g.Steps.nextSerial;
  for (const auto* list : {&g.excavation, &g.ExtraOutlines})
    for (const auto& e : *list) n = std::max(n, excavation::StepTag(e) + 1);
  return std::min(n, excavation::kMaxStepSerial);
}

// The inverse of the reading in CaptureStep, which divides Edit3 by 1000: a depth of 1.25 goes
// back into the field as "1250".
std::string Millimetres(float depth) { return std::to_string(std::lround(static_cast<double>(depth) * 1000)); }

using Edge = std::array<float, 4>;

// The edge runs from vertex v to the next one, and the last vertex wraps to the first: with 4
// points, v = 3 gives the edge 3 to 0. On false the caller's edge is left as it was.
bool EdgeOf(const TExcaElementRec& e, int v, Edge& edge) {
  if (v < 0 || v >= e.ptnum() || e.ptnum() < 2) return false;
  const int w = v + 1 == e.ptnum() ? 0 : v + 1;
  edge = {e.x(v), e.y(v), e.x(w), e.y(w)};
  return true;
}

bool SameEdge(const Edge& a, const Edge& b) {
  // Ends are compared in order, so the same edge walked the other way does not match.
  for (std::size_t i = 0; i < 4; ++i)
    if (std::fabs(a[i] - b[i]) > 1e-4f) return false;
  return true;
}

// b runs along a's line, the same way, and shares a stretch of it.
bool AlongEdge(const Edge& a, const Edge& b) {
  const double ax = a[2] - a[0], ay = a[3] - a[1], len = std::hypot(ax, ay);
  const double bx = b[2] - b[0], by = b[3] - b[1], blen = std::hypot(bx, by);
  if (len <= 0 || blen <= 0) return false;
  const double ux = ax / len, uy = ay / len;
  // The dot product of the two unit directions is their cosine; an edge running the opposite way
  // gives -1 and fails here.
  if ((bx * ux + by * uy) / blen < 1 - 1e-6) return false;
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  // The cross product with the unit direction is the distance of b's start from a's line, allowed
  // up to 0.001.
  if (std::fabs(dx * uy - dy * ux) > 1e-3) return false;
  const double from = dx * ux + dy * uy, to = from + blen;
  // Both ends are measured along a from its start. With a 10 long, b from 8 to 12 overlaps it,
  // while b from 10 to 12 only touches the end and is refused.
  return to > 1e-3 && from < len - 1e-3;
}

// Fills three parallel lists with one entry per pick. The element index in a pick holds only for
// the present list, so the key and the edge's coordinates are stored beside it for PlacePicks to
// find the side again after the elements have changed.
void TakePicks(const ExcavationGroup& g, FloorStep& st) {
  const int n = std::clamp(g.PickPointCount, 0, excavation::kMaxPickPoints);
  for (int i = 0; i < n; ++i) {
    const auto& p = g.PickPoints[static_cast<std::size_t>(i)];
    st.picks.push_back(p);
    const std::int32_t at = p.GetAt<std::int32_t>(pl::kElement);
    Edge edge{};
    ElementKey key;
    key.part = -1;  // picked on no element
    if (at >= 0 && static_cast<std::size_t>(at) < g.excavation.size() &&
        EdgeOf(g.excavation[static_cast<std::size_t>(at)], p.GetAt<std::int32_t>(pl::kVertex), edge))
      key = ElementKey::Of(g.excavation[static_cast<std::size_t>(at)]);
    st.pickedOn.push_back(key);
    st.pickedEdges.push_back(edge);
  }
}

// The picked sides on the floor as it is now drawn: each on the edge the
// side's click finds now when it lies along the side; else on the element
// whose edge lies where the side was picked (the element it was picked on
// first, then any; the same edge before one along it), or on none.
void PlacePicks(PlanTools& tools, const FloorStep& st) {
  TFszStore& store = *tools.session.store;
  auto& g = store.exca;
  // Takes the first match in list order. `exact` asks for the same edge, and for the full key
  // where the owner matters; without it an overlapping stretch of the edge and the same owner are
  // enough.
  const auto find = [&](const ElementKey& key, const Edge& want, bool exact, bool ownElement, std::int32_t& at,
                        std::int32_t& vertex) {
    for (std::size_t j = 0; j < g.excavation.size(); ++j) {
      const TExcaElementRec& e = g.excavation[j];
      if (ownElement && !(exact ? key.Same(e) : key.SameOwner(e))) continue;
      for (int v = 0; v < e.ptnum(); ++v) {
        Edge edge{};
        if (!EdgeOf(e, v, edge) || !(exact ? SameEdge(edge, want) : AlongEdge(want, edge))) continue;
        at = static_cast<std::int32_t>(j);
        vertex = v;
        return true;
      }
    }
    return false;
  };
  // The edge the hover of the side tools finds at a plan point.
  const std::int32_t mode = st.kind == StepKind::kMass ? kModeMass : kModeFrame;
  // Runs the real hover, which needs the side tool's mode and no picked sides, so PlanMode,
  // PickPointCount and the hit fields are overwritten. DrawStep sets the mode afterwards, and
  // Redraw puts the rest back through Kept.
  const auto clicked = [&](float x, float y, const Edge& along, std::int32_t& at, std::int32_t& vertex) {
    if (store.view.PlanScale <= 0) return false;
    g.PlanMode = mode;
    g.PickPointCount = 0;
    store.ui.HitFound = 0;
    const Point px = MappingOf(store.view).Map(x, y);
    tools.For(mode).Hover(px.x, px.y);
    const std::int32_t h = store.ui.HitIndex, v = store.ui.HitVertex;
    // A vertex number from 9001 up means the hover found an already picked side, not an element's
    // edge.
    if (!store.ui.HitFound || v >= 9001 || h < 0 || static_cast<std::size_t>(h) >= g.excavation.size()) return false;
    Edge edge{};
    if (!EdgeOf(g.excavation[static_cast<std::size_t>(h)], v, edge)) return false;
    const Edge reversed{along[2], along[3], along[0], along[1]};
    // The edge found may run either way and be longer or shorter than the picked one, so both
    // directions are tried with each edge as the reference.
    if (!AlongEdge(along, edge) && !AlongEdge(reversed, edge) && !AlongEdge(edge, along) && !AlongEdge(edge, reversed))
      return false;
    at = h, vertex = v;
    return true;
  };
  const std::size_t n = std::min<std::size_t>(st.picks.size(), excavation::kMaxPickPoints);
  // The records are gathered here and written to the group only after the loop, because each trial
  // click sets PickPointCount to 0.
  std::vector<excavation::TPickPointRec> placed;
  for (std::size_t i = 0; i < n; ++i) {
    placed.emplace_back(st.picks[i].Raw());
    auto& p = placed.back();
    if (st.pickedOn[i].part < 0) continue;
    std::int32_t at = -1, vertex = 0;
    const ElementKey& key = st.pickedOn[i];
    const Edge& edge = st.pickedEdges[i];
    // The short-circuit keeps the order of preference: click, same edge on the same element, same
    // edge on any, a stretch of it on the same owner, then on any. If all fail, `at` stays -1 and
    // the side belongs to no element.
    if (!clicked(p.GetAt<float>(pl::kClickX), p.GetAt<float>(pl::kClickY), edge, at, vertex) &&
        !find(key, edge, true, true, at, vertex) && !find(key, edge, true, false, at, vertex) &&
        !find(key, edge, false, true, at, vertex))
      find(key, edge, false, false, at, vertex);
    p.SetAt<std::int32_t>(pl::kElement, at);
    p.SetAt<std::int32_t>(pl::kVertex, vertex);
  }
  store.ui.HitFound = 0;
  for (std::size_t i = 0; i < n; ++i) g.PickPoints[i] = placed[i];
  g.PickPointCount = static_cast<std::int32_t>(n);
}

// The listed elements named by `key` and its place among those of its key;
// all the elements of its owner when none has the key itself.
std::vector<std::size_t> Resolve(const ExcavationGroup& g, const ElementKey& key, std::int32_t ordinal) {
  std::vector<std::size_t> same, owner;
  for (std::size_t j = 0; j < g.excavation.size(); ++j) {
    const TExcaElementRec& e = g.excavation[j];
    if (e.CPart() == excavation::kPartBelow) continue;
    if (key.Same(e)) same.push_back(j);
    else if (key.SameOwner(e)) owner.push_back(j);
  }
  // The ordinal is clamped because fewer elements may carry the key by now: ordinal 2 with two
  // left takes the second.
  if (!same.empty()) return {same[static_cast<std::size_t>(std::clamp<std::int32_t>(ordinal, 0, static_cast<std::int32_t>(same.size()) - 1))]};
  return owner;
}

// Where element i was clicked into the list, else a point inside it.
std::array<float, 2> ListedPoint(const TFszStore& store, std::size_t i) {
  const auto at = store.ui.ListedAt.find(static_cast<std::int32_t>(i));
  if (at != store.ui.ListedAt.end()) return at->second;
  const TExcaElementRec& e = store.exca.excavation[i];
  return {e.FillX(), e.FillY()};
}

void TakeListed(const TFszStore& store, const std::vector<std::size_t>& listed, FloorStep& st) {
  const auto& g = store.exca;
  for (const std::size_t i : listed) {
    const TExcaElementRec& e = g.excavation[i];
    const ElementKey key = ElementKey::Of(e);
    // Several elements can share a key, so the count of equal ones before this one tells them
    // apart; the third of its key gets 2.
    std::int32_t ordinal = 0;
    for (std::size_t j = 0; j < i; ++j) ordinal += key.Same(g.excavation[j]) ? 1 : 0;
    st.listed.push_back(key);
    st.ordinals.push_back(ordinal);
    st.listedAt.push_back(ListedPoint(store, i));
  }
}

// The element a click at `at` lists now, when it belongs to the listed
// element's member; else the listed element found by its key.
std::vector<std::size_t> ListedNow(TFszStore& store, ToolControls& controls, const ElementKey& key,
                                   std::int32_t ordinal, const std::array<float, 2>& at) {
  const auto& g = store.exca;
  // Without a plan scale the point cannot be mapped to a pixel, and only the key is used.
  if (store.view.PlanScale > 0) {
    const Point px = MappingOf(store.view).Map(at[0], at[1]);
    ShowElementAt(store, controls, px.x, px.y);
    const std::int32_t h = store.ui.HoverElement;
    if (h >= 0 && static_cast<std::size_t>(h) < g.excavation.size() &&
        key.SameOwner(g.excavation[static_cast<std::size_t>(h)]))
      return {static_cast<std::size_t>(h)};
  }
  return Resolve(g, key, ordinal);
}

// What drawing a step again changes beside the elements and their
// snapshot, put back after.
struct Kept {
  // Everything is copied when this is built, so it must exist before the first step is drawn. The
  // element lists and excavationrsv are not held here; Redraw handles those itself.
  explicit Kept(TFszStore& s)
      : store(s),
        ui(s.ui),
        mode(s.exca.PlanMode),
        picks(s.exca.PickPoints),
        pickCount(s.exca.PickPointCount),
        frameX(s.exca.PickFrameX),
        frameY(s.exca.PickFrameY),
        pendingPart(s.items.PendingPart),
        pendingName(s.items.PendingName),
        massDepth(s.exca.MassExcaDepth),
        choice(s.exca.YoboriRedoChoice),
        selElem(s.exca.SelElemIdx),
        selVert(s.exca.SelVertIdx),
        selCount(s.exca.SelCount),
        fromBody(s.exca.BorderFromBody),
        requests(s.exca.FrameRequests),
        itemKind(s.PlanItemKind) {}
  void PutBack() {
    auto& g = store.exca;
    store.ui = ui;
    g.PlanMode = mode;
    g.PickPoints = picks;
    g.PickPointCount = pickCount;
    g.PickFrameX = frameX;
    g.PickFrameY = frameY;
    store.items.PendingPart = pendingPart;
    store.items.PendingName = pendingName;
    g.MassExcaDepth = massDepth;
    g.YoboriRedoChoice = choice;
    g.SelElemIdx = selElem;
    g.SelVertIdx = selVert;
    g.SelCount = selCount;
    g.BorderFromBody = fromBody;
    g.FrameRequests = requests;
    store.PlanItemKind = itemKind;
  }
  TFszStore& store;
  InteractionState ui;
  std::int32_t mode;
  decltype(ExcavationGroup::PickPoints) picks;
  std::int32_t pickCount;
  decltype(ExcavationGroup::PickFrameX) frameX, frameY;
  std::int32_t pendingPart;
  std::string pendingName;
  float massDepth;
  std::int32_t choice;
  std::vector<std::int32_t> selElem, selVert;
  std::int32_t selCount;
  std::uint8_t fromBody;
  std::array<std::uint8_t, 5> requests;
  std::int32_t itemKind;
};

// One step drawn again on the floor as it now is.
bool DrawStep(PlanTools& tools, const FloorStep& st) {
  PlanSession& session = tools.session;
  TFszStore& store = *session.store;
  auto& g = store.exca;
  // The cast holds only for tools built on RecordingToolControls, as Redraw builds them.
  auto& rec = static_cast<RecordingToolControls&>(tools.controls);
  if (st.kind == StepKind::kFrame || st.kind == StepKind::kMass) {
    store.items.PendingPart = st.part;
    store.items.PendingName = st.name;
    PlacePicks(tools, st);
    // Set after PlacePicks, which leaves the hover's mode in PlanMode. The command chooses the
    // tool's work by this mode.
    g.PlanMode = st.kind == StepKind::kMass ? kModeMassPicked : st.part == 6 ? kModeFrameStrip : kModeFrameAdd;
    rec.SetText(Ctl::Edit3, Millimetres(st.depth));
    rec.SetItemIndex(Ctl::RadioGroup7, st.choice);
    // The elements get the serial they had before, so a later edit still finds their step. It is
    // cleared below whether or not the command succeeded.
    g.PendingStepTag = st.serial;
    CalculationResult result;
    const bool drawn = RunCalculationCommand(tools, result);
    g.PendingStepTag = 0;
    return drawn;
  }
  // Members listed by a D調整 or 削除: those of the floor as it now is,
  // through the command as the tool runs it.
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < st.listed.size(); ++i)
    for (const std::size_t j : ListedNow(store, rec, st.listed[i], st.ordinals[i], st.listedAt[i]))
      if (std::find(listed.begin(), listed.end(), j) == listed.end()) listed.push_back(j);
  // A step whose members are all gone, for example because the frame they came from was removed,
  // has nothing to do and must not fail the whole redraw.
  if (listed.empty()) return true;
  g.PlanMode = kModeDepth;
  // Hands the elements over by index in place of the list's lines; cleared after the command so
  // that no later one takes them up.
  g.StepsListed = std::move(listed);
  rec.SetText(Ctl::Edit3, Millimetres(st.depth));
  rec.SetItemIndex(Ctl::RadioGroup7, st.kind == StepKind::kDelete ? excavation::kYoboriDelete : st.choice);
  CalculationResult result;
  const bool drawn = RunCalculationCommand(tools, result);
  g.StepsListed.clear();
  return drawn;
}

// Colours given by depth (色分) stay with the elements that keep their name
// and depth.
using ColourKey = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::string, float>;
ColourKey ColourKeyOf(const TExcaElementRec& e) { return {e.CPart(), e.ci(), e.cj(), e.ck(), e.name(), e.Cdepth()}; }

// For elements with equal keys the colour of the first is kept. The depth is compared exactly, so
// an element whose depth changed finds no entry and keeps the colour the drawing gave it.
std::map<ColourKey, std::int32_t> ColoursOf(const std::vector<TExcaElementRec>& list) {
  std::map<ColourKey, std::int32_t> colour;
  for (const auto& e : list) colour.emplace(ColourKeyOf(e), e.ccolor());
  return colour;
}

void KeepColours(ExcavationGroup& g, const std::map<ColourKey, std::int32_t>& colour) {
  for (auto& e : g.excavation) {
    const auto it = colour.find(ColourKeyOf(e));
    if (it != colour.end()) e.set_ccolor(it->second);
  }
}

// The group's large element lists, set aside while the rest is copied.
struct Lists {
  std::vector<TExcaElementRec> excavation, excavationrsv, excaallpickup, KutaiList, ExtraOutlines;
  // Swapping is its own inverse: a second call on the same group puts the lists back without
  // copying an element.
  void Swap(ExcavationGroup& g) {
    excavation.swap(g.excavation);
    excavationrsv.swap(g.excavationrsv);
    excaallpickup.swap(g.excaallpickup);
    KutaiList.swap(g.KutaiList);
    ExtraOutlines.swap(g.ExtraOutlines);
  }
};

// The floor drawn again from `steps`, from the state kept before step
// `from` (or the nearest kept before it).
bool Redraw(PlanSession& session, ToolControls& live, std::vector<FloorStep> steps, std::size_t from) {
  TFszStore& store = *session.store;
  auto& g = store.exca;
  FloorSteps& log = g.Steps;
  // Steps before `from` are unchanged, so any state kept at or before it is a valid start. With
  // states at 0 and 3, an edit of step 5 starts at 3 and draws 3 and 4 again first.
  std::size_t start = from;
  while (start > 0 && (start >= log.before.size() || !log.before[start])) --start;
  const std::shared_ptr<const FloorState> origin = start > 0 ? log.before[start] : log.base;

  // The floor as it was: its element lists packed, the rest copied. The
  // lists stay in the group, their room reused by the drawing.
  const auto undo = std::make_shared<const FloorState>(FloorState::Of(g));
  const excavation::PackedElements snapshot(g.excavationrsv);
  const std::vector<TExcaElementRec> pickups = g.excaallpickup;
  const auto colours = ColoursOf(g.excavation);
  Lists lists;
  // With the lists taken out, the copy into `was` holds the group's other fields and empty lists;
  // the second swap returns them at once.
  lists.Swap(g);
  ExcavationGroup was = g;
  lists.Swap(g);
  Kept kept(store);
  // The steps write their depths and choices into these controls, so the window's own fields are
  // not touched. CheckBox7 is carried over from the window.
  RecordingToolControls scratch;
  scratch.SetChecked(Ctl::CheckBox7, live.Checked(Ctl::CheckBox7));
  PlanTools tools(session, scratch);
  std::vector<std::shared_ptr<const FloorState>> before(log.before.begin(),
                                                         log.before.begin() + static_cast<std::ptrdiff_t>(start));
  origin->Into(g);
  g.ExcaComputed = 1;
  // While this is set CaptureStep captures nothing and KeepStep returns at once, so the commands
  // run below cannot change the log being replayed.
  g.StepsReplaying = 1;
  bool drawn = true;
  // The first step that fails ends the loop. With start 0 and 10 steps the floor is kept before
  // steps 0, 3, 6, 7, 8 and 9.
  for (std::size_t k = start; k < steps.size() && drawn; ++k) {
    // The floor is kept before every third step and the last three: an
    // edit further back draws a step or two more.
    if (k == start) before.push_back(origin);
    else if ((k - start) % 3 == 0 || k + 3 >= steps.size())
      before.push_back(std::make_shared<const FloorState>(FloorState::Of(g)));
    else before.push_back(nullptr);
    drawn = DrawStep(tools, steps[k]);
  }
  g.StepsReplaying = 0;
  kept.PutBack();
  // Drawing a step overwrites the snapshot list, so it is restored on both outcomes.
  snapshot.UnpackInto(g.excavationrsv);
  if (!drawn) {
    // The lists step aside while the other fields are assigned, since those in `was` are empty;
    // they come back with their room and are then filled from the packed state.
    lists.Swap(g);
    g = std::move(was);
    lists.Swap(g);
    undo->excavation.UnpackInto(g.excavation);
    undo->KutaiList.UnpackInto(g.KutaiList);
    undo->ExtraOutlines.UnpackInto(g.ExtraOutlines);
    g.excaallpickup = pickups;
    return false;
  }
  // These two also belong to the snapshot from before the edit, so the replay's versions are
  // replaced.
  g.ExtraOutlinesRsv = std::move(was.ExtraOutlinesRsv);
  g.StepsRsv = std::move(was.StepsRsv);
  g.StepsUndo = undo;
  KeepColours(g, colours);
  g.ExcaComputed = 1;
  log.steps = std::move(steps);
  log.before = std::move(before);
  if (!log.before.empty()) log.before[0] = log.base;
  // Taken once the colours are back, so that it matches the floor as it is left; a later edit is
  // accepted only if the fingerprint is still this one.
  log.last = excavation::FloorFingerprint(g);
  excavation::UpdateExcaTotal(g, &live);
  // Tells KeepStep that the log already accounts for this change.
  g.StepsSettled = 1;
  return true;
}

}  // namespace

StepCapture CaptureStep(PlanTools& tools) {
  TFszStore& store = *tools.session.store;
  auto& g = store.exca;
  StepCapture c;
  // A flag left from an earlier edit would make KeepStep skip this command.
  g.StepsSettled = 0;
  if (g.StepsReplaying || !g.ExcaComputed) return c;
  ToolControls& ui = tools.controls;
  const std::int32_t mode = g.PlanMode;
  FloorStep& st = c.step;
  double mm = 0;
  if (mode == kModeFrameStrip || mode == kModeFrameAdd || mode == kModeMassPicked) {
    if (!ReadNumber(ui, Ctl::Edit3, mm)) return c;
    st.kind = mode == kModeMassPicked ? StepKind::kMass : StepKind::kFrame;
    st.depth = Depth3(mm / 1000);
    st.part = mode == kModeMassPicked ? 0 : store.items.PendingPart;
    st.name = mode == kModeMassPicked ? std::string() : store.items.PendingName;
    st.choice = mode == kModeMassPicked && ui.ItemIndex(Ctl::RadioGroup7) == 1 ? 1 : 0;
    TakePicks(g, st);
    st.serial = NextSerial(g);
    // Must be set before the command runs, since the elements take the tag as they are made.
    g.PendingStepTag = st.serial;
    c.keep = true;
  } else if (mode == kModeDepth) {
    const std::vector<std::size_t> listed = ListedElements(ui.ListLines(), g.excavation.size(), ui.ListElements());
    // A 追加 or 総掘 listed with them is settled from the steps, or edited
    // in place when it was drawn before the steps were kept.
    c.keep = !listed.empty() && std::none_of(listed.begin(), listed.end(), [&](std::size_t i) {
      return Drawn(g.excavation[i]) || g.excavation[i].CPart() == excavation::kPartBelow;
    });
    const int choice = ui.ItemIndex(Ctl::RadioGroup7);
    st.kind = choice == excavation::kYoboriDelete ? StepKind::kDelete : StepKind::kDepth;
    st.choice = choice == excavation::kYoboriRedo ? 1 : 0;
    // A deletion needs no depth, so Edit3 is not read for it.
    if (st.kind == StepKind::kDepth && ReadNumber(ui, Ctl::Edit3, mm)) st.depth = Depth3(mm / 1000);
    if (c.keep) TakeListed(store, listed, st);
  }
  if (c.keep) {
    c.before = std::make_shared<const FloorState>(FloorState::Of(g));
    c.print = excavation::FloorFingerprint(g);
  }
  return c;
}

void KeepStep(PlanTools& tools, const StepCapture& c) {
  auto& g = tools.session.store->exca;
  // The exchange uses up the settled flag, so it covers one command only; during a replay it is
  // not reached and the flag stays.
  if (g.StepsReplaying || std::exchange(g.StepsSettled, 0)) return;
  FloorSteps& log = g.Steps;
  if (!c.keep) {
    // Changed otherwise: the steps start again from the floor as it is.
    if (!log.Active()) return;
    const excavation::Fingerprint now = excavation::FloorFingerprint(g);
    if (now == log.last) return;
    // Read before the log is cleared, so that numbering goes on from the tags already given.
    const std::int32_t next = NextSerial(g);
    log.Clear();
    log.nextSerial = next;
    log.base = std::make_shared<const FloorState>(FloorState::Of(g));
    log.last = now;
    return;
  }
  const excavation::Fingerprint now = excavation::FloorFingerprint(g);
  if (now == c.print) return;  // nothing drawn
  if (!log.Active() || log.last != c.print) {
    // The first step, or the floor changed since the last one was kept.
    const std::int32_t next = std::max(log.nextSerial, NextSerial(g));
    log.Clear();
    log.nextSerial = next;
    log.base = c.before;
  }
  log.steps.push_back(c.step);
  // Keeps `before` in line with `steps`: with a third step just added it is cut or padded to 2,
  // and the new state lands at index 2.
  log.before.resize(log.steps.size() - 1, nullptr);
  log.before.push_back(c.before);
  log.before[0] = log.base;
  log.nextSerial = std::max(log.nextSerial, c.step.serial + 1);
  log.last = now;
}

void EndCapture(PlanTools& tools) { tools.session.store->exca.PendingStepTag = 0; }

StepEdit EditDrawnSteps(PlanSession& session, ToolControls& live, std::vector<std::string>& lines,
                        std::vector<std::int32_t>& elements, bool remove, int choice, const std::string& edit3) {
  TFszStore& store = *session.store;
  auto& g = store.exca;
  if (g.StepsReplaying || !g.Steps.Active()) return StepEdit::kNone;
  const std::vector<std::size_t> listed = ListedElements(lines, g.excavation.size(), elements);
  std::set<std::size_t> edited;
  std::vector<std::size_t> members;
  // Several pieces of one frame lead to the same step and the set holds it once. A single drawn
  // element without a step leaves the whole list to the caller.
  for (const std::size_t i : listed) {
    const TExcaElementRec& e = g.excavation[i];
    if (!Drawn(e)) {
      members.push_back(i);
      continue;
    }
    const int step = g.Steps.StepOf(excavation::StepTag(e));
    if (step < 0) return StepEdit::kNone;
    edited.insert(static_cast<std::size_t>(step));
  }
  // A floor that no longer matches the log cannot be drawn again from it without losing the other
  // changes.
  if (edited.empty() || g.Steps.last != excavation::FloorFingerprint(g)) return StepEdit::kNone;
  double d = 0;
  if (!remove && !ReadListedDepth(edit3, false, d)) return StepEdit::kRefused;
  const float depth = Depth3(d);

  std::vector<FloorStep> steps;
  std::vector<std::int32_t> serials;
  for (std::size_t k = 0; k < g.Steps.steps.size(); ++k) {
    FloorStep st = g.Steps.steps[k];
    if (edited.count(k)) {
      if (remove) continue;
      st.depth = depth;
      serials.push_back(st.serial);
    }
    steps.push_back(std::move(st));
  }
  if (!members.empty()) {
    FloorStep st;
    st.kind = remove ? StepKind::kDelete : StepKind::kDepth;
    st.depth = depth;
    st.choice = choice == excavation::kYoboriRedo ? 1 : 0;
    TakeListed(store, members, st);
    steps.push_back(std::move(st));
  }
  // Copied now because `steps` is moved into Redraw, and the list is built from it afterwards.
  const FloorStep memberStep = members.empty() ? FloorStep{} : steps.back();
  // Where the 追加 and 総掘 were clicked, by their tags.
  std::map<std::int32_t, std::array<float, 2>> pitAt;
  // Gathered before the redraw, after which the listed indices no longer fit. The tag survives the
  // redraw, and the first listed piece gives the point.
  for (const std::size_t i : listed)
    if (Drawn(g.excavation[i])) pitAt.emplace(excavation::StepTag(g.excavation[i]), ListedPoint(store, i));
  if (!Redraw(session, live, std::move(steps), *edited.begin())) return StepEdit::kRefused;
  // Its keys are element indices of the floor before the redraw.
  store.ui.ListedAt.clear();

  // The list names what was edited as the floor now holds it.
  if (!remove) {
    std::vector<std::pair<std::size_t, std::array<float, 2>>> now;
    for (const std::int32_t serial : serials)
      for (std::size_t j = 0; j < g.excavation.size(); ++j)
        if (excavation::StepTag(g.excavation[j]) == serial && Drawn(g.excavation[j]) &&
            g.excavation[j].atri() != -1) {
          now.emplace_back(j, pitAt[serial]);
          break;
        }
    RecordingToolControls scratch;
    for (std::size_t i = 0; i < memberStep.listed.size(); ++i)
      for (const std::size_t j :
           ListedNow(store, scratch, memberStep.listed[i], memberStep.ordinals[i], memberStep.listedAt[i]))
        now.emplace_back(j, memberStep.listedAt[i]);
    lines.clear();
    elements.clear();
    // The selection is emptied so that AppendPicked builds it anew, in step with the lines and
    // elements.
    g.SelCount = 0;
    for (const auto& [j, at] : now) {
      lines.push_back(PickedLine(static_cast<std::int32_t>(j), g.excavation[j]));
      elements.push_back(static_cast<std::int32_t>(j));
      store.ui.ListedAt[static_cast<std::int32_t>(j)] = at;
      AppendPicked(g, static_cast<std::int32_t>(j), 0);
    }
  } else {
    lines.clear();
    elements.clear();
    store.ui.PickedElemCount = 0;
  }
  return StepEdit::kDone;
}

}  // namespace mirn::plan
