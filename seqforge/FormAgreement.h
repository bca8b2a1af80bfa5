#pragma once
// The end-user agreement, shown once on the first start: a modal dialog that closes only on
// "I agree". Nothing is stored about the answer.
#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

class TfrmAgreement : public QDialog {
  Q_OBJECT
public:
  explicit TfrmAgreement(QWidget* Parent = nullptr);

  QPlainTextEdit* mmoLicense = nullptr;
  QPushButton* btnAgree = nullptr;

public slots:
  // No cancel: Escape and the window manager's close do nothing.
  void reject() override {}
};

namespace seqforge {
// Shows "license.txt" of the system folder, when it exists, modally.
void ShowAgreement();
// The same for a given file (nothing when it does not exist).
void ShowAgreementFile(const std::string& FileName);
}  // namespace seqforge
