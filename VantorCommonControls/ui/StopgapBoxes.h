#pragma once
// Stop-gap for the information/warning boxes and the short beep, until the shared message-box
// routines land. Tests replace the boxes with a recorder so no modal box blocks them.
#include <functional>
#include <string>

namespace vantor::stopgap {

enum TBoxKind { bkInfo, bkWarning };
using TBoxHook = std::function<void(TBoxKind Kind, const std::string& Text)>;

// Replaces the boxes (empty: the real boxes again).
void SetBoxHook(TBoxHook Hook);
void ShowInfoBox(const std::string& Text);
void ShowWarningBox(const std::string& Text);
void Bip();

}  // namespace vantor::stopgap
