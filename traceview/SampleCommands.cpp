/*
 * Connects the main window's sample controls and actions to trimming, conversion, clipboard
 * copies, the properties box and launching the assembler. The object is a child of the form and
 * acts through two pointers, FForm for the viewer stack and controls and FSettings for the
 * assembler path. Trimming runs whenever one of the three spins changes. Each menu action goes
 * through a wrapper that turns a thrown std::exception into an error box. Conversions pass along
 * every loaded source file, so that a sample is never written over any of them.
 */
#include "SampleCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <exception>

#include "ChromaSupport.h"
#include "ChromaViewer.h"
#include "Conversions.h"
#include "FormMain.h"
#include "SettingsPage.h"
#include "SmplBrkImport.h"
#include "VantorDirectoryListBox.h"
#include "VantorShell.h"
#include "VantorSpawn.h"
#include "VantorTPUQt.h"
#include "VantorWinUtils.h"
#include "cIO.h"

namespace traceview {

namespace {

// The help pages behind "Quick help".
const char* const kAboutQVsPage = "https://vantordesign.example/dnacorvo/help/quality-values/";
const char* const kUntrustedPage = "https://vantordesign.example/dnacorvo/help/untrusted-regions/";

// All error reporting in this file goes through this one modal box.
void ShowErrorBox(const std::string& Text) { vantor::ShowUserMessage(vantor::TMsgKind::mkError, Text); }

// Traceview's short beep.
void Bip() { BeepTone(800, 5); }

}  // namespace

TSampleCommands::TSampleCommands(TMainForm* Form, TSettingsPage* Settings)
    : QObject(Form), FForm(Form), FSettings(Settings) {
  setObjectName(QStringLiteral("SampleCommands"));
  TMainForm* f = FForm;
  // Any change to one of the three spins re-trims at once, so SetTrimDefaults can trigger up to
  // three re-trims, one for each value that really changes.
  for (QSpinBox* s : {f->spnGoodBasesNr, f->snpGoodQVTresh, f->spnWindLength})
    connect(s, &QSpinBox::valueChanged, this, [this] { ApplyTrimming(); });
  connect(f->btnDefault, &QPushButton::clicked, this, [this] { SetTrimDefaults(); });
  connect(f->btnAboutQv, &QPushButton::clicked, this, [] {
    // Without a browser one box is enough.
    if (vantor::OpenWebPage(kAboutQVsPage)) vantor::OpenWebPage(kUntrustedPage);
  });
  // The height becomes the default for viewers created later and is also applied to every viewer
  // now open.
  connect(f->spnCromaHght, &QSpinBox::valueChanged, this, [f](int h) {
    f->CromSuport->SetDefViewerHeight(h);
    f->CromSuport->ResizeAllChromas(h);
  });
  // A pressed button hides the tool box, which is why the flag is inverted.
  connect(f->btnHideHTrkbar, &QToolButton::toggled, this, [f](bool down) { f->CromSuport->SetShowToolBox(!down); });
  connect(f->trkBasesAt, &QSlider::valueChanged, this, [f](int pos) {
    f->CromSuport->SetInfoLinePos(pos);
    f->Out2Status(QStringLiteral("Bases at %1 %").arg(pos));
  });

  // Every command is a window entry point: nothing may escape into the event loop.
  auto guarded = [this](QAction* a, void (TSampleCommands::*Command)()) {
    connect(a, &QAction::triggered, this, [this, Command] {
      try {
        (this->*Command)();
      } catch (const std::exception& e) {
        ShowErrorBox(e.what());
      }
    });
  };
  guarded(f->actConvert, &TSampleCommands::Convert);
  guarded(f->actConvertAll, &TSampleCommands::ConvertAll);
  guarded(f->actCopyBas, &TSampleCommands::CopyBases);
  guarded(f->actCopyProp, &TSampleCommands::CopyProperties);
  guarded(f->actPropSample, &TSampleCommands::ShowSampleProperties);
  guarded(f->actStartCorvo, &TSampleCommands::StartCorvo);
}

// ---------------------------------------------------------------- trimming

void TSampleCommands::ApplyTrimming() {
  // The parameters are read fresh from the spins each time, in the order good-bases, window
  // length, QV threshold. Invalid combinations are ignored quietly.
  const REngTrim params{FForm->spnGoodBasesNr->value(), FForm->spnWindLength->value(),
                        FForm->snpGoodQVTresh->value()};
  if (!TrimParamsUsable(params)) return;
  TChromaSupport* stack = FForm->CromSuport;
  // With "Apply to all" every viewer is re-trimmed. Otherwise only the active one is, and nothing
  // happens when no viewer is active.
  if (FForm->chkApplyToAll->isChecked()) {
    for (int i = 0; i < stack->NrOfDisplays(); ++i) ApplyTrimEngine(stack->GetChroma(i));
  } else if (TChromaDisplay* active = stack->ActiveChroma()) {
    ApplyTrimEngine(active);
  }
}

void TSampleCommands::ApplyTrimEngine(TChromaDisplay* Viewer) {
  // A viewer without a sample is skipped.
  TBrikAbstractQV* brk = Viewer->Brk();
  if (!brk) return;
  const REngTrim params{FForm->spnGoodBasesNr->value(), FForm->spnWindLength->value(),
                        FForm->snpGoodQVTresh->value()};
  // The viewer is redrawn only when the trim engine reports success, which avoids repainting when
  // nothing changed.
  if (traceview::ApplyTrimEngine(*brk, params)) Viewer->DrawChroma();
}

void TSampleCommands::SetTrimDefaults() {
  // Each setValue fires valueChanged only if the value differs, and that runs ApplyTrimming.
  FForm->spnGoodBasesNr->setValue(75);
  FForm->spnWindLength->setValue(18);
  FForm->snpGoodQVTresh->setValue(25);
}

// ---------------------------------------------------------------- converting

std::vector<std::string> TSampleCommands::LoadedSources() const {
  std::vector<std::string> files;
  // Viewers without a sample add nothing. The list is rebuilt for every conversion, so ConvertAll
  // rebuilds it once per sample.
  for (int i = 0; i < FForm->CromSuport->NrOfDisplays(); ++i)
    if (TBrikAbstractQV* b = FForm->CromSuport->GetChroma(i)->Brk()) files.push_back(b->FileNameParent());
  return files;
}

bool TSampleCommands::ConvertBrk(TChromaDisplay* Viewer, std::string& Error) {
  // Only samples of the import type are converted. A null or different sample counts as success,
  // so ConvertAll skips it without an error.
  auto* brk = dynamic_cast<TBrikImport*>(Viewer->Brk());
  if (!brk) return true;  // an empty viewer has nothing to convert
  // The SCF radio button decides the format, and every other choice means FASTA.
  const TConvertFormat format = FForm->radSCF->isChecked() ? cfSCF : cfFASTA;
  const RConversion r = traceview::ConvertBrk(*brk, format, FForm->chkTaieCapete->isChecked(), LoadedSources());
  if (r.Ok) {
    FForm->Out2Status(QString::fromStdString(r.Status));
    return true;
  }
  Error = r.Error;
  return false;
}

void TSampleCommands::Convert() {
  // The status line is cleared first, so a later status shows the result of this run only.
  FForm->Out2Status(QString());
  TChromaDisplay* active = FForm->CromSuport->ActiveChroma();
  if (!active) {
    ShowErrorBox("Please select a sample.");
    return;
  }
  std::string error;
  const bool ok = ConvertBrk(active, error);
  // The form is refreshed before the error box, so files written before the failure already show.
  FForm->RefreshAll();
  if (!ok) ShowErrorBox(error);
}

void TSampleCommands::ConvertAll() {
  FForm->Out2Status(QString());
  // The format is read once, so every sample in the run is handled by the same rule for errors.
  const bool scf = FForm->radSCF->isChecked();
  std::string errors;
  for (int i = 0; i < FForm->CromSuport->NrOfDisplays(); ++i) {
    std::string error;
    if (ConvertBrk(FForm->CromSuport->GetChroma(i), error)) continue;
    // Messages are joined with CR LF. For example, two FASTA failures "e1" and "e2" produce
    // "e1\r\ne2".
    errors += (errors.empty() ? "" : "\r\n") + error;
    // A failing SCF write ends the run; FASTA goes on with the next sample.
    if (scf) break;
  }
  FForm->RefreshAll();
  // One box after the run, never one per sample.
  if (!errors.empty()) ShowErrorBox(errors);
}

// ---------------------------------------------------------------- copying and properties

TBrikImport* TSampleCommands::ActiveSample() const {
  TChromaDisplay* active = FForm->CromSuport->ActiveChroma();
  // A non-import sample also yields nullptr, so callers treat it like having no active viewer.
  return active ? dynamic_cast<TBrikImport*>(active->Brk()) : nullptr;
}

void TSampleCommands::CopyText(const std::string& Text, const char* Status) {
  vantor::ClipboardSetText(QString::fromStdString(Text), 10);
  FForm->Out2Status(QString::fromLatin1(Status));
  Bip();
}

void TSampleCommands::CopyBases() {
  // With no usable sample nothing happens, and no box is shown.
  if (TBrikImport* brk = ActiveSample())
    CopyText(BasesToCopy(*brk, FForm->chkTaieCapete->isChecked()), "Bases have been copied to clipboard.");
}

void TSampleCommands::CopyProperties() {
  if (TBrikImport* brk = ActiveSample())
    CopyText(brk->PropertiesWithName(), "Properties have been copied to clipboard.");
  else
    ShowErrorBox("No chromatogram is active. Please select the chromatogram that has to be converted.");
}

void TSampleCommands::ShowSampleProperties() {
  if (TBrikImport* brk = ActiveSample()) vantor::ShowUserMessage(vantor::TMsgKind::mkInfo, brk->PropertiesWithName());
  else ShowErrorBox("No chromatogram is active!");
}

// ---------------------------------------------------------------- the assembler

void TSampleCommands::StartCorvo() {
  // An empty result means the assembler could not be found from the configured path or the
  // application folder.
  const std::string program = AssemblerProgram(FSettings->edtCorvoPath->text().toStdString(), AppFolder());
  if (!program.empty()) {
    // An argument vector: the folder reaches the assembler as it is, whatever it holds.
    const std::string folder = FForm->Directory->Directory().toStdString();
    // The launch is detached, so traceview does not wait for the assembler. Only a failure to
    // start is reported.
    if (!vantor::StartDetached(AssemblerArgv(program, folder))) ShowErrorBox("Cannot start " + program);
    return;
  }
  // If the user agrees, the settings tab is shown and the path field gets focus so a path can be
  // typed.
  if (vantor::ConfirmUser("Cannot find DNA Corvo. Do you want to locate it now?")) {
    FForm->PageCtrl->setCurrentWidget(FForm->tabSettings);
    FSettings->edtCorvoPath->setFocus();
  }
}

}  // namespace traceview
