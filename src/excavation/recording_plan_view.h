/*
 * Stores setter arguments in public fields, so that a caller can run engine code and then read
 * what the plan window would have been told. A setter overwrites the value of the call before it,
 * while list clears and the showing and hiding of the progress bar are counted. The optional
 * fields stay empty until their setter is called, which tells an untouched control from one set to
 * false.
 */
#pragma once
// A PlanView that keeps what was last set on each control, for tests and for
// engine code run without the plan window.
#include <optional>

#include "excavation/plan_view.h"

namespace mirn::plan {

class RecordingPlanView : public PlanView {
 public:
  std::vector<std::string> ComboBox3Items;
  int ComboBox3Index = -1;
  std::optional<bool> ComboBox3Enabled;
  std::optional<bool> Button4Enabled;
  std::string pnExcaCond;
  std::string pnObjParts;
  std::string lbSLGL;
  std::optional<bool> bbItem2Enabled;
  std::optional<std::uint32_t> bbItem2FontColor;
  std::optional<bool> bbItem6Enabled;
  std::optional<std::uint32_t> bbItem6FontColor;
  std::optional<bool> Button1Enabled;
  std::optional<std::string> lbListCaption;
  // Counts the calls alone: a clear leaves lbxListName, its selection and its elements as last
  // set.
  int lbxListNameClears = 0;

  void SetComboBox3Items(const std::vector<std::string>& items, int selected) override {
    ComboBox3Items = items;
    ComboBox3Index = selected;
  }
  void SetComboBox3Enabled(bool enabled) override { ComboBox3Enabled = enabled; }
  void SetButton4Enabled(bool enabled) override { Button4Enabled = enabled; }
  void SetPnExcaCondText(const std::string& text) override { pnExcaCond = text; }
  void SetPnObjPartsText(const std::string& text) override { pnObjParts = text; }
  void SetLbSLGLText(const std::string& text) override { lbSLGL = text; }
  void SetBbItem2Enabled(bool enabled) override { bbItem2Enabled = enabled; }
  void SetBbItem2FontColor(std::uint32_t color) override { bbItem2FontColor = color; }
  void SetBbItem6Enabled(bool enabled) override { bbItem6Enabled = enabled; }
  void SetBbItem6FontColor(std::uint32_t color) override { bbItem6FontColor = color; }
  void SetButton1Enabled(bool enabled) override { Button1Enabled = enabled; }
  void SetLbListCaptionText(const std::string& text) override { lbListCaption = text; }
  void ClearLbxListName() override { ++lbxListNameClears; }
  std::vector<std::string> lbxListName;
  int lbxListNameSelected = -1;
  std::vector<std::int32_t> lbxListNameElements;
  void SetLbxListNameLines(const std::vector<std::string>& lines, int selected) override {
    lbxListName = lines;
    lbxListNameSelected = selected;
    // Plain lines carry no element numbers, so those of an earlier SetLbxListNameItems call must
    // not stay beside them.
    lbxListNameElements.clear();
  }
  void SetLbxListNameItems(const std::vector<std::string>& lines, const std::vector<std::int32_t>& elements,
                           int selected) override {
    // This call empties lbxListNameElements, so the elements have to be stored after it.
    SetLbxListNameLines(lines, selected);
    lbxListNameElements = elements;
  }
  int progressShown = 0;
  int progressMax = 0;
  int progressPosition = 0;
  int progressHidden = 0;
  // Leaves progressPosition as the previous run set it, until SetListProgress is called again.
  void ShowListProgress(int max) override {
    ++progressShown;
    progressMax = max;
  }
  void SetListProgress(int position) override { progressPosition = position; }
  void HideListProgress() override { ++progressHidden; }
};

}  // namespace mirn::plan
