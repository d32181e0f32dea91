#pragma once
// What the excavation engine and its dialogs set on the plan window's
// controls. The plan window implements it; tests use RecordingPlanView
// (excavation/recording_plan_view.h). Methods are named after the controls.
#include <cstdint>
#include <string>
#include <vector>

namespace mirn::plan {

// Colours as TColor values (0x00BBGGRR).
constexpr std::uint32_t kColorTeal = 0x808000;
constexpr std::uint32_t kColorRed = 0x0000FF;

class PlanView {
 public:
  virtual ~PlanView() = default;

  // ComboBox3: one line per earthwork floor for the boundary copy.
  virtual void SetComboBox3Items(const std::vector<std::string>& items, int selected) = 0;
  virtual void SetComboBox3Enabled(bool enabled) = 0;
  // Button4 "境界線コピー".
  virtual void SetButton4Enabled(bool enabled) = 0;

  // Panels and labels that show the extra-digging choices.
  virtual void SetPnExcaCondText(const std::string& text) = 0;
  virtual void SetPnObjPartsText(const std::string& text) = 0;
  virtual void SetLbSLGLText(const std::string& text) = 0;
  // bbItem2 "根伐計算条件の指定・変更".
  virtual void SetBbItem2Enabled(bool enabled) = 0;
  virtual void SetBbItem2FontColor(std::uint32_t color) = 0;
  // bbItem6 "根伐計算".
  virtual void SetBbItem6Enabled(bool enabled) = 0;
  virtual void SetBbItem6FontColor(std::uint32_t color) = 0;
  // Button1 "枠内根切深".
  virtual void SetButton1Enabled(bool enabled) = 0;

  // The element list: lbListCaption and lbxListName.
  virtual void SetLbListCaptionText(const std::string& text) = 0;
  virtual void ClearLbxListName() = 0;
  // The lines of lbxListName, the given line selected.
  virtual void SetLbxListNameLines(const std::vector<std::string>& lines, int selected) {
    (void)lines;
    (void)selected;
  }
  // The same, each line kept with the element it names (-1 for none), so
  // that its reader need not take the element from the number it shows.
  virtual void SetLbxListNameItems(const std::vector<std::string>& lines, const std::vector<std::int32_t>& elements,
                                   int selected) {
    (void)elements;
    SetLbxListNameLines(lines, selected);
  }

  // ProgressBar1, laid over the list caption while a pass runs.
  virtual void ShowListProgress(int max) { (void)max; }
  virtual void SetListProgress(int position) { (void)position; }
  virtual void HideListProgress() {}
};

}  // namespace mirn::plan
