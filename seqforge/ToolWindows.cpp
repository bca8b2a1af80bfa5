#include "ToolWindows.h"

#include <QEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "CorvoAccess.h"
#include "FrmCorvo.h"
#include "Routines.h"
#include "cINIFile.h"
#include "VantorWinUtils.h"

#include <algorithm>
#include <exception>

namespace seqforge {

const char* const kPlainSequenceFilter =
    "Plain sequences (FASTA, SEQ, TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;"
    "*.GbWithParts";

QStringList DialogFilters(const QString& Pairs) {
  const QStringList parts = Pairs.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& m : masks) m = m.trimmed();
    out << parts[i] + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

namespace {

void SetUp(QFileDialog* Dlg, const QString& Title, const QString& Filter, int FilterIndex) {
  Dlg->setWindowTitle(Title);
  const QStringList filters = DialogFilters(Filter);
  Dlg->setNameFilters(filters);
  if (!filters.isEmpty()) Dlg->selectNameFilter(filters.value(std::max(FilterIndex, 0), filters.first()));
  Dlg->selectFile(QString());
  Dlg->setDefaultSuffix(QString());
}

}  // namespace

QStringList RunOpenDialog(const QString& Title, const QString& Filter, int FilterIndex, bool Multiple) {
  QFileDialog* dlg = access::MainOpenDialog();
  SetUp(dlg, Title, Filter, FilterIndex);
  dlg->setAcceptMode(QFileDialog::AcceptOpen);
  dlg->setFileMode(Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (dlg->exec() != QDialog::Accepted) return {};
  return dlg->selectedFiles();
}

QString RunSaveDialog(const QString& Title, const QString& Filter, int FilterIndex, const QString& DefaultExt,
                      const QString& ProposedName) {
  QFileDialog* dlg = access::MainSaveDialog();
  SetUp(dlg, Title, Filter, FilterIndex);
  dlg->setAcceptMode(QFileDialog::AcceptSave);
  dlg->setFileMode(QFileDialog::AnyFile);
  dlg->setDefaultSuffix(DefaultExt);
  dlg->selectFile(ProposedName);
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return {};
  return dlg->selectedFiles().first();
}

namespace {

constexpr Qt::WindowStates kNotNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// A tool's bounds, kept on the tool until they are placed.
class TToolPlacer : public QObject {
public:
  TToolPlacer(QWidget* Tool, const RToolBounds& Bounds) : QObject(Tool), FTool(Tool), FBounds(Bounds) {
    setObjectName(QStringLiteral("ToolBounds"));
    Tool->installEventFilter(this);
  }

  void Place() {
    if (FPlaced) return;
    FPlaced = true;
    QWidget* frame = access::FrameOf(FTool);
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    // Shown before it was placed: a frame the MDI area already maximised fills the area as it is.
    if (frame->windowState() & kNotNormal) return Follow(sub);
    if (FBounds.Section) ReadStored(frame);
    QMdiArea* mdi = sub ? sub->mdiArea() : nullptr;
    const QSize area = mdi && mdi->isVisible() ? mdi->viewport()->size() : QSize();
    if (!FBounds.Section && area.isValid())
      frame->move(std::max((area.width() - frame->width()) / 2, 0), std::max((area.height() - frame->height()) / 2, 0));
    if (FBounds.FitToMain && FrmCorvo) vantor::CorrectFormPosToParent(frame, FrmCorvo);
    // Inside the MDI area already now: these are also the bounds the frame comes back to when the
    // user has maximised it.
    if (!area.isEmpty()) {
      const QRect fitted = vantor::FitRect(frame->geometry(), QRect(QPoint(0, 0), area));
      if (fitted != frame->geometry()) frame->setGeometry(fitted);
    }
    vantor::FitToScreen(frame);
    Follow(sub);
  }

  // The bounds to keep of the MDI frame the tool was shown in, also once the frame is going: the
  // program's quit destroys a tool while its frame is being destroyed, when the tool no longer
  // finds it. False when the tool never had a frame.
  bool FrameBounds(QRect& Bounds, bool& Normal) const {
    if (!FFollowed) return false;
    Bounds = FFrameBounds;
    Normal = FFrameNormal;
    return true;
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == FTool && Event->type() == QEvent::Show) Place();
    if (FFrame && Watched == FFrame.data()) {
      switch (Event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::Show:
          // Cast only now: a frame being destroyed is no MDI frame any more.
          if (auto* frame = qobject_cast<QMdiSubWindow*>(Watched)) Note(frame);
          break;
        default:
          break;
      }
    }
    return false;
  }

private:
  void ReadStored(QWidget* Frame) {
    try {
      TVantorIniFile ini = TVantorIniFile::CreateR(FBounds.Section);
      const char* s = FBounds.Section;
      const QRect& d = FBounds.Default;
      if (FBounds.StoredKey && !ini.ValueExists(s, FBounds.StoredKey)) {
        if (FBounds.SizeWhenNotStored) Frame->resize(d.size());
        return;
      }
      Frame->move(ini.ReadInteger(s, "Left", d.left()), ini.ReadInteger(s, "Top", d.top()));
      Frame->resize(ini.ReadInteger(s, "Width", d.width()), ini.ReadInteger(s, "Height", d.height()));
    } catch (const std::exception&) {
      // No settings to read: the window keeps its own bounds.
    }
  }

  void Follow(QMdiSubWindow* Frame) {
    if (!Frame || Frame == FFrame.data()) return;
    FFrame = Frame;
    FFollowed = true;
    Frame->installEventFilter(this);
    Note(Frame);
  }

  void Note(const QMdiSubWindow* Frame) {
    FFrameNormal = !(Frame->windowState() & kNotNormal);
    if (FFrameNormal) FFrameBounds = Frame->geometry();
  }

  QWidget* FTool;
  RToolBounds FBounds;
  bool FPlaced = false;
  QPointer<QObject> FFrame;  // as a plain object: compared while it is being destroyed
  bool FFollowed = false;
  QRect FFrameBounds;
  bool FFrameNormal = true;
};

TToolPlacer* PlacerOf(QWidget* Tool) {
  for (QObject* c : Tool->children())
    if (auto* placer = dynamic_cast<TToolPlacer*>(c)) return placer;
  return nullptr;
}

}  // namespace

void KeepToolBounds(QWidget* Tool, const RToolBounds& Bounds) { new TToolPlacer(Tool, Bounds); }

void PlaceTool(QWidget* Tool) {
  if (TToolPlacer* placer = PlacerOf(Tool)) placer->Place();
}

void WriteToolBounds(QWidget* Window, const char* Section) {
  const QWidget* frame = access::FrameOf(Window);
  QRect r = frame->geometry();
  bool normal = !(frame->windowState() & kNotNormal);
  if (const TToolPlacer* placer = PlacerOf(Window); placer && frame == Window) placer->FrameBounds(r, normal);
  if (!normal || !r.isValid()) return;
  try {
    TVantorIniFile ini = TVantorIniFile::CreateW(Section);
    ini.WriteInteger(Section, "Top", r.top());
    ini.WriteInteger(Section, "Left", r.left());
    ini.WriteInteger(Section, "Width", r.width());
    ini.WriteInteger(Section, "Height", r.height());
  } catch (const std::exception&) {
    // The window simply forgets its place.
  }
}

}  // namespace seqforge
