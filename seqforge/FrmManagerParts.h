#pragma once
// What the Project Manager's source files (FrmManager, ManagerPages, JobRunner, BatchAssembly)
// share: text conversions and the boxes they show. Boxes go through the user notifier, so no
// modal box is shown from inside the core and tests can answer them.
#include <QString>
#include <string>

#include "cIO.h"

namespace seqforge::mgr {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

inline void ErrorBox(const std::string& Text) { vantor::ShowUserMessage(vantor::TMsgKind::mkError, Text); }
inline void WarningBox(const std::string& Text) { vantor::ShowUserMessage(vantor::TMsgKind::mkWarning, Text); }
// Information with a title: the title leads the text.
inline void InfoBox(const std::string& Text, const std::string& Title = {}) {
  vantor::ShowUserMessage(vantor::TMsgKind::mkInfo, Title.empty() ? Text : Title + "CRLFCRLF" + Text);
}

}  // namespace seqforge::mgr
