/*
 * A scroll area that stacks chromatogram viewers vertically in one content box, each viewer
 * followed by its own thin splitter. FControls holds them in pairs, with a viewer at an even index
 * and its splitter at the next odd one; index lookup, removal and the bottom searches all rely on
 * this. The shared options (toolbox, info line position and type) are kept in fields, so new
 * viewers inherit them and the setters push them to existing ones. After size or membership
 * changes, AlignControls restacks the pairs, DecideVisibility sizes the box and shows or hides the
 * area, and UpdateScreenVisibility tells each viewer whether it lies inside the viewport.
 */
#include "ChromaSupport.h"

#include <QScrollBar>

#include <algorithm>

#include "SmplBrkAbstractQv.h"
#include "VantorAssert.h"
#include "VantorSplitter.h"

namespace {

constexpr uint32_t kSplitterColor = 0x0078FF;

}  // namespace

// Horizontal scrolling is off and the area does not resize the box, so the layout code sets the
// box width to the viewport width by hand.
TChromaSupport::TChromaSupport(QWidget* Parent) : QScrollArea(Parent) {
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x86, 0x8A, 0x9B));  // $9B8A86
  setPalette(pal);
  viewport()->setAutoFillBackground(true);
  viewport()->setPalette(pal);
  FBox = new QWidget;
  FBox->setAutoFillBackground(true);
  FBox->setPalette(pal);
  // The box starts at zero height until DecideVisibility sizes it.
  FBox->resize(viewport()->width(), 0);
  setWidget(FBox);
  SetInfoLineType(ltQVs);
}

TChromaSupport::~TChromaSupport() {
  // Viewers go before the content box, each unhooking itself from its sample.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) delete *it;
  FControls.clear();
}

// ---------------------------------------------------------------- filling

TChromaDisplay* TChromaSupport::NewViewer() {
  // The new pair goes below the lowest splitter, so it stacks under all existing pairs; on an
  // empty stack it starts at 0.
  const int top = LastSplitterBotom();
  const int w = std::max(1, viewport()->width());
  auto* v = new TChromaDisplay(FBox);
  v->setGeometry(0, top, w, FDefHeight);
  v->SetInfoLinePos(FInfoLinePos);
  v->SetShowToolBox(FShowToolBox);
  v->SetInfoLineType(FInfoLinetype);
  v->OnSelectBase = OnSelectBase;
  // A mouse-down in the viewer routes back here to make it the active one.
  v->OnChromaMseDwn = [this](TChromaDisplay* Sender) { ChromaMouseDown(Sender); };
  v->show();

  auto* sp = new TVantorSplitter(FBox);
  sp->SetAlign(alTop);
  // The 4-pixel splitter sits directly under its viewer, and moving it restacks everything below.
  sp->setGeometry(0, top + FDefHeight, w, 4);
  sp->setMaximumHeight(4);
  sp->SetMinSize(1);
  sp->SetColor(kSplitterColor);
  sp->SetResizeStyle(rsUpdate);
  sp->SetBeveled(true);
  sp->SetAutoSnap(false);
  sp->setToolTip(QStringLiteral("Resize chromatogram"));
  sp->OnMoved = [this](TVantorSplitter*) {
    AlignControls();
    UpdateScreenVisibility();
  };
  sp->show();
  // The viewer is pushed before its splitter; this order is what keeps viewers at even indexes.
  FControls.push_back(v);
  FControls.push_back(sp);
  return v;
}

void TChromaSupport::SetHint(TChromaDisplay* Viewer, TBrikAbstractQV* Brk) {
  Viewer->setToolTip(QStringLiteral("Chromatogram viewer\n") +
                     (Brk ? QString::fromStdString(Brk->ShortName()) : QString()));
}

TChromaDisplay* TChromaSupport::CreateNewViewer(TBrikAbstractQV* Brk) {
  TChromaDisplay* v = NewViewer();
  SetHint(v, Brk);
  v->BrikAssign(Brk, false);
  UpdateViewerVisibility(v);
  DecideVisibility();
  return v;
}

// Unlike the overload that takes a sample, this binds nothing and does not resize the box or
// change the area's visibility.
TChromaDisplay* TChromaSupport::CreateNewViewer() { return NewViewer(); }

void TChromaSupport::ViewerAssingBrik(TChromaDisplay* Viewer, TBrikAbstractQV* Brk) {
  VASSERT_MSG(Viewer, "ChromaSupport: no viewer to bind");
  SetHint(Viewer, Brk);
  Viewer->BrikAssign(Brk, false);
  UpdateViewerVisibility(Viewer);
  DecideVisibility();
}

// ---------------------------------------------------------------- removing

void TChromaSupport::RemoveAt(size_t Index) {
  // The viewer's destructor unhooks it from its sample's change event.
  delete FControls[Index + 1];
  // Index must be a viewer's even slot; its splitter at Index+1 is deleted first.
  delete FControls[Index];
  // Erasing both entries together keeps the pairing intact for every entry after them.
  FControls.erase(FControls.begin() + static_cast<std::ptrdiff_t>(Index),
                  FControls.begin() + static_cast<std::ptrdiff_t>(Index) + 2);
  AlignControls();
  UpdateScreenVisibility();
}

void TChromaSupport::Remove(TChromaDisplay* aChroma) {
  VASSERT_MSG(aChroma, "ChromaSupport: Remove of no viewer");
  const auto it = std::find(FControls.begin(), FControls.end(), static_cast<QWidget*>(aChroma));
  // The pointer must be in this stack at an even slot, which means it is a viewer and not a
  // splitter.
  VASSERT_MSG(it != FControls.end() && (it - FControls.begin()) % 2 == 0,
              "ChromaSupport: the viewer is not one of this stack's");
  RemoveAt(static_cast<size_t>(it - FControls.begin()));
}

void TChromaSupport::Remove(TBrikAbstractQV* Brk) {
  VASSERT_MSG(Brk, "ChromaSupport: Remove of no sample");
  // A sample that has no viewer is ignored.
  if (TChromaDisplay* v = GetChroma(Brk)) Remove(v);
}

void TChromaSupport::FreeAllViewers(bool AlsoFreeBrks) {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    if (auto* v = qobject_cast<TChromaDisplay*>(*it)) v->ReleaseBrikOnExit = AlsoFreeBrks;
    delete *it;
  }
  FControls.clear();
  // With FControls empty, this hides the area and shrinks the box to zero height.
  DecideVisibility();
}

// ---------------------------------------------------------------- finding

TChromaDisplay* TChromaSupport::GetChroma(int Pos) const {
  // Pos counts viewers, not FControls entries, so Pos 2 is FControls[4]. A negative Pos yields
  // nullptr, and a Pos at or past the count fails the assertion.
  VASSERT_MSG(Pos < NrOfDisplays(), "Invalid index in TChromaSupport.GetChroma - " + std::to_string(Pos));
  if (Pos < 0) return nullptr;
  return static_cast<TChromaDisplay*>(FControls[static_cast<size_t>(Pos) * 2]);
}

TChromaDisplay* TChromaSupport::GetChroma(const TBrikAbstractQV* Brk) const {
  VASSERT_MSG(Brk, "ChromaSupport: GetChroma of no sample");
  // The search runs from the end, so if two viewers show the same sample, the later one in the
  // list is returned. qobject_cast skips the splitters.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (auto* v = qobject_cast<TChromaDisplay*>(*it); v && v->Brk() == Brk) return v;
  return nullptr;
}

int TChromaSupport::LongestChromatogram() const {
  int longest = 0;
  for (int i = 0; i < NrOfDisplays(); ++i)
    if (TBrikAbstractQV* b = GetChroma(i)->Brk()) longest = std::max(longest, b->NoOfBases());
  return longest;
}

// ---------------------------------------------------------------- the active viewer

TChromaDisplay* TChromaSupport::ActiveChroma() const {
  for (int i = 0; i < NrOfDisplays(); ++i)
    if (GetChroma(i)->IsActive()) return GetChroma(i);
  return nullptr;
}

void TChromaSupport::SetActiveChroma(TChromaDisplay* Value) {
  // An already active viewer causes no change and no scrolling, while null deactivates every
  // viewer.
  if (Value && Value->IsActive()) return;
  for (int i = 0; i < NrOfDisplays(); ++i) GetChroma(i)->SetIsActive(GetChroma(i) == Value);
  if (!Value) return;
  // The view scrolls only when the content is taller than the viewport.
  if (verticalScrollBar()->maximum() > 0) ScrollInView(Value);
  Value->ShowSampleName();
}

bool TChromaSupport::SetActiveChromaByName(const std::string& FullName) {
  const QString name = QString::fromStdString(FullName);
  for (int i = 0; i < NrOfDisplays(); ++i) {
    TChromaDisplay* v = GetChroma(i);
    // The match is on the full parent file name, ignoring case, and the first match wins.
    if (v->Brk() && QString::fromStdString(v->Brk()->FileNameParent()).compare(name, Qt::CaseInsensitive) == 0) {
      SetActiveChroma(v);
      return true;
    }
  }
  return false;
}

// Unlike SetActiveChroma, this does not skip an already active viewer or show its sample name. A
// negative Number deactivates all viewers.
void TChromaSupport::SetActiveChromaByNo(int Number) {
  TChromaDisplay* v = GetChroma(Number);
  for (int i = 0; i < NrOfDisplays(); ++i) GetChroma(i)->SetIsActive(GetChroma(i) == v);
  if (v) ScrollInView(v);
}

void TChromaSupport::DeactivateAll() {
  for (int i = 0; i < NrOfDisplays(); ++i) GetChroma(i)->SetIsActive(false);
}

void TChromaSupport::ChromaMouseDown(TChromaDisplay* Sender) {
  // OnActChromChng fires only when the active viewer actually changes.
  if (Sender->IsActive()) return;
  SetActiveChroma(Sender);
  if (OnActChromChng) OnActChromChng(this);
}

// ---------------------------------------------------------------- shared options

void TChromaSupport::SetShowToolBox(bool Value) {
  FShowToolBox = Value;
  for (int i = 0; i < NrOfDisplays(); ++i) GetChroma(i)->SetShowToolBox(Value);
}

void TChromaSupport::SetInfoLinePos(int Value) {
  FInfoLinePos = Value;
  for (int i = 0; i < NrOfDisplays(); ++i) GetChroma(i)->SetInfoLinePos(Value);
}

void TChromaSupport::SetInfoLineType(TInfoLnType Value) {
  FInfoLinetype = Value;
  for (int i = 0; i < NrOfDisplays(); ++i) GetChroma(i)->SetInfoLineType(Value);
}

void TChromaSupport::HighlightMutationsAll(bool Show) {
  for (int i = 0; i < NrOfDisplays(); ++i) GetChroma(i)->SetHilightSNPs(Show);
}

void TChromaSupport::ResizeAllChromas(int NewHeight) {
  // Non-positive heights are ignored.
  if (NewHeight <= 0) return;
  for (int i = 0; i < NrOfDisplays(); ++i) {
    TChromaDisplay* v = GetChroma(i);
    // Only the height changes here; AlignControls then restacks the pairs from the top.
    v->resize(v->width(), NewHeight);
  }
  AlignControls();
  UpdateScreenVisibility();
}

void TChromaSupport::DisableAllHints() {
  // This also clears the splitters' tooltips, and SetHint sets a viewer's tooltip again.
  for (QWidget* c : FControls) c->setToolTip(QString());
}

// ---------------------------------------------------------------- layout and visibility

void TChromaSupport::AlignControls() {
  const int w = std::max(1, viewport()->width());
  int y = 0;
  // Each control keeps its own height and is placed under the previous one, so a taller viewer
  // pushes everything below it down.
  for (QWidget* c : FControls) {
    c->setGeometry(0, y, w, c->height());
    y += c->height();
  }
  DecideVisibility();
}

int TChromaSupport::ContentHeight() const { return FBox->height(); }

void TChromaSupport::DecideVisibility() {
  if (FControls.empty()) {
    FBox->resize(std::max(1, viewport()->width()), 0);
    // An empty stack hides the whole scroll area.
    hide();
    return;
  }
  // The box is one pixel taller than the bottom of the lowest splitter.
  FBox->resize(std::max(1, viewport()->width()), LastSplitterBotom() + 1);
  show();
}

int TChromaSupport::LastChromaBottom() const {
  const QWidget* last = nullptr;
  // Only even slots (viewers) are searched, for the one lowest on screen rather than the last in
  // the list; the result is 0 when there are none.
  for (size_t i = 0; i < FControls.size(); i += 2)
    if (!last || FControls[i]->y() >= last->y()) last = FControls[i];
  return last ? last->y() + last->height() : 0;
}

int TChromaSupport::LastSplitterBotom() const {
  const QWidget* last = nullptr;
  // Only odd slots (splitters) are searched, for the one lowest on screen; the result is 0 on an
  // empty stack.
  for (size_t i = 1; i < FControls.size(); i += 2)
    if (!last || FControls[i]->y() >= last->y()) last = FControls[i];
  return last ? last->y() + last->height() : 0;
}

void TChromaSupport::ScrollInView(TChromaDisplay* Viewer) {
  // With zero margins, the view scrolls only as far as needed to bring the viewer inside the
  // viewport.
  ensureWidgetVisible(Viewer, 0, 0);
  UpdateScreenVisibility();
}

void TChromaSupport::UpdateViewerVisibility(TChromaDisplay* Viewer) {
  VASSERT_MSG(Viewer, "ChromaSupport: on-screen update of no viewer");
  // FBox->y() is the negative scroll offset, so top is in viewport coordinates. For example,
  // scrolled by 200, a viewer at y 150 that is 100 high has top -50 and bottom 50, so it is still
  // visible.
  const int top = Viewer->y() + FBox->y();
  const int bottom = top + Viewer->height();
  Viewer->SetScrnVisible(top < viewport()->height() && bottom > 0);
}

void TChromaSupport::UpdateScreenVisibility() {
  for (int i = 0; i < NrOfDisplays(); ++i) UpdateViewerVisibility(GetChroma(i));
}

void TChromaSupport::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // Layout runs only when there are controls, but visibility is refreshed either way.
  if (!FControls.empty()) AlignControls();
  UpdateScreenVisibility();
}

void TChromaSupport::scrollContentsBy(int dx, int dy) {
  QScrollArea::scrollContentsBy(dx, dy);
  // Scrolling moves the box, so each viewer's on-screen state has to be recomputed.
  UpdateScreenVisibility();
}
