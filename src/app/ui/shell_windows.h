#pragma once
// Plugs the dialogs of the main window (merge, colours, input conditions,
// about box) and the calculation window into the work-window factory.
namespace mirn {

void RegisterShellWindows();

}  // namespace mirn
