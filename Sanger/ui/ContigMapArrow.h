#pragma once
// One line of a contig drawn as a horizontal arrow in the contig map: placed and sized in
// proportion to its columns, pointing right for a forward sample and left for a reverse one,
// with its trimmed (low-quality) ends as gray strips. Outline and fill colours follow the kind
// of line: contig, reference, forward or reverse sample.
//
// Every pixel value is the value in columns times Scale, rounded half to even.
#include <QBrush>
#include <QPen>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class TBrikObj;
class TArrowShape;

enum TArrowSens : uint8_t { asLeft = 0, asRight };

using TArrowEvent = std::function<void(TArrowShape* Sender)>;
using TArrowMouseEvent = std::function<void(TArrowShape* Sender, Qt::MouseButton Button, int X, int Y)>;

class TArrowShape : public QWidget {
  Q_OBJECT
public:
  explicit TArrowShape(QWidget* Parent = nullptr);
  ~TArrowShape() override;

  // Reads position, length, direction and trimmed ends from the sample (asserted) and shows
  // the arrow with its hint.
  void Generate();

  TArrowSens Sense() const { return FSens; }
  void SetSense(TArrowSens Value);
  const QPen& Pen() const { return FPen; }
  void SetPen(const QPen& Value);
  const QBrush& Brush() const { return FBrush; }
  void SetBrush(const QBrush& Value);
  int LengthBases() const { return FLengthBases; }
  void SetLengthBases(int Value);
  int VarfX() const { return FVarf; }
  void SetVarfX(int Value);
  double Scale() const { return FScale; }
  void SetScale(double Value);
  bool IsActive() const { return FActive; }
  void SetIsActive(bool Value);
  int GrayLeft() const { return FGrayLeft; }
  void SetGrayLeft(int Value);
  int GrayRight() const { return FGrayRight; }
  void SetGrayRight(int Value);

  // Pixel values as drawn.
  int LengthScreen() const { return FLungimeScrn; }
  int VarfScreen() const { return FVarfScreen; }
  int GrayLeftScreen() const { return FGrayLeftScrn; }
  int GrayRightScreen() const { return FGrayRightScrn; }
  int Bottom() const { return y() + height(); }
  // 2 x hSharp + 2 x hTail + 1.
  int ArrowHeight() const { return 2 * hSharp + 2 * hTail + 1; }

  TBrikObj* Brk = nullptr;  // the line's sample, not owned
  int hTail = 1;            // half the shaft's thickness
  int hSharp = 3;           // how far the head stands out of the shaft
  int VY = 0;               // top offset of the drawing

  TArrowEvent OnClick;
  TArrowMouseEvent OnMouseDown;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  int ToScreen(int Bases) const;
  void RebuildHint();

  int FLungimeScrn = 0;
  int FLengthBases = 0;
  int FVarfScreen = 0;
  int FVarf = 0;
  int FGrayLeft = 0, FGrayLeftScrn = 0;
  int FGrayRight = 0, FGrayRightScrn = 0;
  QPen FPen;
  QBrush FBrush;
  TArrowSens FSens = asLeft;
  double FScale = 1.0;
  bool FActive = false;
  bool FPressed = false;
};

namespace contigmap {

// Outline and fill ($00BBGGRR) of an arrow.
struct RArrowColors {
  uint32_t Pen = 0;
  uint32_t Brush = 0;
};
// The contig, the reference, then forward or reverse samples.
RArrowColors ArrowColors(bool IsContig, bool IsReference, TArrowSens Sense);

// Where a line's arrow goes, in columns: first column, length and trimmed ends. The contig
// runs from its first to its last cell that is not '.'; a sample from its assembly offset.
struct RArrowPlace {
  int VarfX = 0;
  int LengthBases = 0;
  int GrayLeft = 0;
  int GrayRight = 0;
  TArrowSens Sense = asRight;
};
RArrowPlace ArrowPlace(const TBrikObj& Brk);

// "Sample: " + short name, then "[Forward]" or "[Reverse]", "[Reference]" and "[Selected]".
std::string ArrowHint(const TBrikObj& Brk, bool Active);

}  // namespace contigmap
