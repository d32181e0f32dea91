/*
 * Stands in for the window by storing what tools set and answering their queries from it. Setters
 * that correspond to a Ctl go into the same maps and sets that the ToolControls calls use, so both
 * interfaces see one state. The combo box lines and the panel texts go to the nested view instead,
 * and the list box has its own fields.
 */
#pragma once
// ToolControls that keep every control's state in maps, for tests and for
// tools run without the plan window.
#include <map>
#include <set>

#include "excavation/recording_plan_view.h"
#include "plan/tool_controls.h"

namespace mirn::plan {

// The state is public so that a test can prepare it before driving a tool and check it afterwards.
// No setter calls back into a tool.
class RecordingToolControls : public ToolControls {
 public:
  std::map<Ctl, std::string> texts;
  std::map<Ctl, int> items;
  std::set<Ctl> checked;
  // Holds the exceptions only: a control that was never touched counts as enabled, whereas one
  // missing from checked counts as unchecked.
  std::set<Ctl> disabled;
  std::set<Ctl> readOnly;
  std::map<Ctl, Colour> colours;
  std::map<Ctl, Colour> fontColours;
  Ctl focused = Ctl::lbListCaption;
  std::vector<std::string> list;
  int listIndex = -1;
  // The elements the lines were set with, and those lines.
  std::vector<std::int32_t> listElements;
  // Compared with list in ListElements to notice lines that were changed after they were set.
  std::vector<std::string> listElementLines;
  int repaints = 0;
  int sectionRepaints = 0;
  PlanCursor cursor = PlanCursor::Default;
  // Not owned. It stays null until someone assigns it, and PlanCanvas then returns null.
  Canvas* canvas = nullptr;
  // What the PlanView side received.
  RecordingPlanView view;

  std::string Text(Ctl c) const override {
    // The list box's text is its selected line, not an entry of texts. An index outside the list,
    // such as -1 for no selection, gives an empty string.
    if (c == Ctl::lbxListName) return listIndex >= 0 && listIndex < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(listIndex)] : "";
    const auto it = texts.find(c);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetText(Ctl c, const std::string& text) override { texts[c] = text; }
  int ItemIndex(Ctl c) const override {
    const auto it = items.find(c);
    // A control whose index was never set reports item 0, not -1.
    return it == items.end() ? 0 : it->second;
  }
  void SetItemIndex(Ctl c, int index) override { items[c] = index; }
  // Only the index is recorded, the same as in SetItemIndex; what a click would trigger has to be
  // called by the test.
  void ClickItem(Ctl c, int index) override { items[c] = index; }
  bool Checked(Ctl c) const override { return checked.count(c) != 0; }
  void SetChecked(Ctl c, bool on) override {
    if (on) checked.insert(c);
    else checked.erase(c);
  }
  bool Enabled(Ctl c) const override { return disabled.count(c) == 0; }
  void SetEnabled(Ctl c, bool on) override {
    if (on) disabled.erase(c);
    else disabled.insert(c);
  }
  void SetReadOnly(Ctl c, bool on) override {
    if (on) readOnly.insert(c);
    else readOnly.erase(c);
  }
  void SetColour(Ctl c, Colour colour) override { colours[c] = colour; }
  void SetFontColour(Ctl c, Colour colour) override { fontColours[c] = colour; }
  void Focus(Ctl c) override { focused = c; }
  std::vector<std::string> ListLines() const override { return list; }
  // Lines changed in `list` since they were set name no element.
  std::vector<std::int32_t> ListElements() const override {
    // Each line starts as -1 and gets its element only while its text is the one it was set with.
    // Lines "A", "B" set with elements 5, 7 give 5, 7; after list[1] becomes "C" they give 5, -1.
    std::vector<std::int32_t> out(list.size(), -1);
    for (std::size_t k = 0; k < out.size() && k < listElements.size() && k < listElementLines.size(); ++k)
      if (listElementLines[k] == list[k]) out[k] = listElements[k];
    return out;
  }
  int ListIndex() const override { return listIndex; }
  void SetListIndex(int index) override { listIndex = index; }
  void RedrawPlan() override { ++repaints; }
  Canvas* PlanCanvas() override { return canvas; }
  void SetPlanCursor(PlanCursor c) override { cursor = c; }
  void RepaintSection() override { ++sectionRepaints; }
  PlanViewport viewport;
  bool viewportFilled = false;
  PlanViewport Viewport() const override { return viewport; }
  void SetViewport(const PlanViewport& v, bool fill) override {
    viewport = v;
    viewportFilled = fill;
  }

  // PlanView.
  void SetComboBox3Items(const std::vector<std::string>& lines, int selected) override {
    view.SetComboBox3Items(lines, selected);
  }
  void SetComboBox3Enabled(bool on) override { SetEnabled(Ctl::ComboBox3, on); }
  void SetButton4Enabled(bool on) override { SetEnabled(Ctl::Button4, on); }
  void SetPnExcaCondText(const std::string& text) override { view.SetPnExcaCondText(text); }
  void SetPnObjPartsText(const std::string& text) override { view.SetPnObjPartsText(text); }
  void SetLbSLGLText(const std::string& text) override { view.SetLbSLGLText(text); }
  void SetBbItem2Enabled(bool on) override { SetEnabled(Ctl::bbItem2, on); }
  void SetBbItem2FontColor(std::uint32_t c) override { SetFontColour(Ctl::bbItem2, c); }
  void SetBbItem6Enabled(bool on) override { SetEnabled(Ctl::bbItem6, on); }
  void SetBbItem6FontColor(std::uint32_t c) override { SetFontColour(Ctl::bbItem6, c); }
  void SetButton1Enabled(bool on) override { SetEnabled(Ctl::Button1, on); }
  void SetLbListCaptionText(const std::string& text) override { SetText(Ctl::lbListCaption, text); }
  void ClearLbxListName() override {
    list.clear();
    listIndex = -1;
    // With no elements the loop in ListElements ends at once, so the old listElementLines need no
    // clearing.
    listElements.clear();
  }
  void SetLbxListNameLines(const std::vector<std::string>& lines, int selected) override {
    list = lines;
    listIndex = selected;
    listElements.clear();
  }
  void SetLbxListNameItems(const std::vector<std::string>& lines, const std::vector<std::int32_t>& elements,
                           int selected) override {
    // This call must come first because it empties listElements; the assignments after it tie the
    // new lines to their elements.
    SetLbxListNameLines(lines, selected);
    listElements = elements;
    listElementLines = lines;
  }
};

}  // namespace mirn::plan
