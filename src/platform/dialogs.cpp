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
  void Beep() override {}

 private:
  static std::optional<std::string> Refuse() {
    throw std::logic_error("file chooser shown with no dialog service installed");
  }
};

NoDialogs g_none;
DialogService* g_service = nullptr;

}  // namespace

DialogService& Dialogs() { return g_service ? *g_service : g_none; }
void SetDialogService(DialogService* service) { g_service = service; }

}  // namespace mirn
