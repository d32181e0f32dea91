/*
 * Holds the process-wide pointer behind Dialogs() and the fallback used while it is null. It also
 * tabulates which answers each button set allows, and the answer for a closed dialog is worked out
 * from that table.
 */
#include "platform/dialogs.h"

#include <stdexcept>

namespace mirn {
namespace {

class NoDialogs : public DialogService {
 public:
  DialogResult Show(const DialogRequest& r) override {
    throw std::logic_error("dialog shown with no dialog service installed: " + r.text);
  }
  std::optional<std::string> ChooseOpenFile(const FileChooserRequest&) override { return Refuse(); }
  std::optional<std::string> ChooseSaveFile(const FileChooserRequest&) override { return Refuse(); }
  std::optional<std::string> ChooseFolder(const FileChooserRequest&) override { return Refuse(); }
  std::optional<std::int32_t> ChooseColor(std::int32_t) override {
    throw std::logic_error("colour chooser shown with no dialog service installed");
  }
  // Does nothing rather than throw, since a beep needs no answer.
  void Beep() override {}

 private:
  // Never returns; the return type only lets the three choosers pass the call on as their result.
  static std::optional<std::string> Refuse() {
    throw std::logic_error("file chooser shown with no dialog service installed");
  }
};

NoDialogs g_none;
DialogService* g_service = nullptr;

}  // namespace

bool DialogOffers(DialogButtons buttons, DialogResult answer) {
  switch (buttons) {
    case DialogButtons::Ok: return answer == DialogResult::Ok;
    case DialogButtons::OkCancel: return answer == DialogResult::Ok || answer == DialogResult::Cancel;
    case DialogButtons::YesNo:
    // The default button changes what Enter picks, not which answers exist.
    case DialogButtons::YesNoDefaultNo: return answer == DialogResult::Yes || answer == DialogResult::No;
    case DialogButtons::YesNoCancel:
      return answer == DialogResult::Yes || answer == DialogResult::No || answer == DialogResult::Cancel;
    case DialogButtons::YesOnly: return answer == DialogResult::Yes;
  }
  return false;
}

DialogResult DialogEscapeAnswer(DialogButtons buttons) {
  // Cancel is tested before No, so YesNoCancel gives Cancel while YesNo gives No.
  if (DialogOffers(buttons, DialogResult::Cancel)) return DialogResult::Cancel;
  if (DialogOffers(buttons, DialogResult::No)) return DialogResult::No;
  if (buttons == DialogButtons::YesOnly) return DialogResult::Yes;
  return DialogResult::Ok;
}

DialogService& Dialogs() { return g_service ? *g_service : g_none; }
// Only the pointer is kept: the caller still owns the service and must keep it alive while
// installed.
void SetDialogService(DialogService* service) { g_service = service; }

}  // namespace mirn
