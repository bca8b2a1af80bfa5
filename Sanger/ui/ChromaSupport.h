#pragma once
// A vertically scrolling stack of chromatogram viewers, one per sample, each followed by a
// splitter that sets its height. At most one viewer is active; display options are passed to
// every viewer; a viewer scrolled out of sight does not draw.
//
// The stack owns its viewers and splitters, not the samples: FreeAllViewers(true) hands the
// samples to their viewers just before freeing them, for hosts whose samples belong to nobody
// else. The height of the stack's content is the sum of its viewers and splitters.
#include <QScrollArea>

#include <functional>
#include <string>
#include <vector>

#include "ChromaViewer.h"

class TVantorSplitter;
class TChromaSupport;

using TChromaSupportEvent = std::function<void(TChromaSupport* Sender)>;

class TChromaSupport : public QScrollArea {
  Q_OBJECT
public:
  explicit TChromaSupport(QWidget* Parent = nullptr);
  ~TChromaSupport() override;

  // A viewer (with its splitter) at the bottom, bound to Brk without owning it.
  TChromaDisplay* CreateNewViewer(TBrikAbstractQV* Brk);
  // The same without a sample; finish with ViewerAssingBrik.
  TChromaDisplay* CreateNewViewer();
  void ViewerAssingBrik(TChromaDisplay* Viewer, TBrikAbstractQV* Brk);
  // Frees the viewer and the splitter below it.
  void Remove(TChromaDisplay* aChroma);
  // The same for the viewer showing Brk; nothing when none does.
  void Remove(TBrikAbstractQV* Brk);
  void FreeAllViewers(bool AlsoFreeBrks);

  // The Pos-th viewer from the top (0-based); nullptr when Pos is negative.
  TChromaDisplay* GetChroma(int Pos) const;
  TChromaDisplay* GetChroma(const TBrikAbstractQV* Brk) const;
  int NrOfDisplays() const { return static_cast<int>(FControls.size() / 2); }
  // The largest number of bases among the viewers' samples.
  int LongestChromatogram() const;

  TChromaDisplay* ActiveChroma() const;
  void SetActiveChroma(TChromaDisplay* Value);
  // The first viewer whose sample's full file name equals FullName, case ignored.
  bool SetActiveChromaByName(const std::string& FullName);
  // Viewer Number active and scrolled into view, without OnActChromChng.
  void SetActiveChromaByNo(int Number);
  void DeactivateAll();

  int DefViewerHeight() const { return FDefHeight; }
  void SetDefViewerHeight(int Value) { FDefHeight = Value; }
  bool ShowToolBox() const { return FShowToolBox; }
  void SetShowToolBox(bool Value);
  int InfoLinePos() const { return FInfoLinePos; }
  void SetInfoLinePos(int Value);
  TInfoLnType InfoLineType() const { return FInfoLinetype; }
  void SetInfoLineType(TInfoLnType Value);
  void HighlightMutationsAll(bool Show);
  // Every viewer to NewHeight; nothing for 0 or less.
  void ResizeAllChromas(int NewHeight);
  void DisableAllHints();

  // Height of the content from the controls; hidden when empty.
  void DecideVisibility();
  int ContentHeight() const;
  int LastChromaBottom() const;
  int LastSplitterBotom() const;
  // Scrolls a viewer into view and updates the on-screen flags.
  void ScrollInView(TChromaDisplay* Viewer);
  void UpdateViewerVisibility(TChromaDisplay* Viewer);
  void UpdateScreenVisibility();

  // Viewers and splitters from top to bottom.
  const std::vector<QWidget*>& Controls() const { return FControls; }

  TOnSelectBase OnSelectBase;        // copied into every new viewer
  TChromaSupportEvent OnActChromChng;  // a click changed the active viewer

protected:
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  TChromaDisplay* NewViewer();
  void ChromaMouseDown(TChromaDisplay* Sender);
  // Stacks the controls from the top, full width, and sets the content height.
  void AlignControls();
  void SetHint(TChromaDisplay* Viewer, TBrikAbstractQV* Brk);
  void RemoveAt(size_t Index);

  QWidget* FBox;  // the scrolled content
  std::vector<QWidget*> FControls;
  int FDefHeight = 100;
  int FInfoLinePos = 25;
  bool FShowToolBox = true;
  TInfoLnType FInfoLinetype = ltQVs;
};
