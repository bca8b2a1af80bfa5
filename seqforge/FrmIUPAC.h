#pragma once
// The IUPAC window: the nucleotide code table (each letter, the bases it stands for and its
// complement) and a "Close" button; Escape closes too. An MDI child, freed when closed.
#include <QWidget>

class QPushButton;
class QTableWidget;

struct RIupacCode {
  char Code;
  const char* Bases;    // what the letter stands for
  const char* Meaning;  // its usual name
};
// The published IUPAC nucleotide codes, in the usual order.
extern const RIupacCode kIupacCodes[];
extern const int kIupacCodeCount;

class TFrmIUPAC : public QWidget {
  Q_OBJECT
public:
  explicit TFrmIUPAC(QWidget* Parent = nullptr);

  QTableWidget* imgIUPAC = nullptr;
  QPushButton* btnClose = nullptr;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

namespace seqforge {
// The open IUPAC window brought back (restored when minimised), else a new one centred in the
// main window.
TFrmIUPAC* ShowIUPACWindow();
}  // namespace seqforge
