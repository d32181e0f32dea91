#include "app/main_commands.h"

#include "app/old_layout_conversions.h"
#include "core/project_header.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace mirn {

bool ProjectHeaderTest(const ProgramState& st) {
  if (files::FileExists(st.ProjectFile(TProjectHeaderRec::kFileName))) return true;
  Dialogs().Message(kNoHeaderMessage);
  return false;
}

bool HasOldExcavationLayout(const ProgramState& st) {
  return files::FileExists(st.ProjectFile("EExca1.mrn")) && !files::FileExists(st.ProjectFile("EEExca1.mrn"));
}

void DeleteOldExcavationFiles(const ProgramState& st) {
  for (int n = 1; n <= st.FloorCount; ++n) {
    const std::string k = std::to_string(n);
    for (const std::string& name :
         {"EExca" + k + ".mrn", "EAddData" + k + ".mrn", "EKutai" + k + ".mrn", "EFrameBelow" + k + ".mrn",
          "EMount" + k + ".mrn", "EBorder" + k + ".mrn", std::string("EBDState.mrn"), "ERefill" + k + ".mrn",
          "EPrt" + k + ".mrn"}) {
      std::string path = st.ProjectFile(name);
      if (files::FileExists(path)) files::DeleteFile(path);
    }
  }
}

void ConvertOldLayoutsForWork(const ProgramState& st) {
  ConvertOptSecNum(st.WorkPath);
  ConvertSectionLists(st.WorkPath, st.FloorCount);
  SplitVoidSlabList(st.WorkPath);
  SplitVoidRPlateList(st.WorkPath);
}

bool PrepareEarthWork(ProgramState& st) {
  st.CalcDirect = 0;
  if (!ProjectHeaderTest(st)) return false;
  if (HasOldExcavationLayout(st)) {
    DialogResult answer = Dialogs().Ask(DialogKind::Confirmation, kOldExcavationQuestion, DialogButtons::YesNo,
                                        /*beep=*/false);
    if (answer != DialogResult::Yes) return false;
    DeleteOldExcavationFiles(st);
  }
  ConvertOldLayoutsForWork(st);
  return true;
}

bool PrepareFormulaSheet(ProgramState& st) {
  if (!ProjectHeaderTest(st)) return false;
  ConvertOptSecNum(st.WorkPath);
  return true;
}

bool PrepareTotals(ProgramState& st) {
  st.CalcDirect = 0;
  if (!ProjectHeaderTest(st)) return false;
  ConvertOldLayoutsForWork(st);
  return true;
}

}  // namespace mirn
