#pragma once
// What the Project Manager's source files (FrmManager, ManagerPages, JobRunner, BatchAssembly)
// share: text conversions and the boxes they show. Boxes go through the user notifier, so no
// modal box is shown from inside the core and tests can answer them.
#include <QString>
#include <string>

#include "Routines.h"
#include "cIO.h"

namespace seqforge::mgr {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

inline void ErrorBox(const std::string& Text) { vantor::ShowUserMessage(vantor::TMsgKind::mkError, Text); }
inline void WarningBox(const std::string& Text) { vantor::ShowUserMessage(vantor::TMsgKind::mkWarning, Text); }
// Information; a title goes above the text as the box's main instruction, not into the text.
inline void InfoBox(const std::string& Text, const std::string& Title = {}) {
  if (Title.empty() || !TitledInfoBox)
    vantor::ShowUserMessage(vantor::TMsgKind::mkInfo, Text);
  else
    TitledInfoBox(Text, Title);
}

}  // namespace seqforge::mgr
