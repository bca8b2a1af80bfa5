#pragma once
// The contig window's test scene: the shared window sandbox, the window's titled boxes and
// the close question captured, the long-lived windows the contig window talks to, real reads
// from the shared test data assembled into jobs, and a hand on the modal file dialogs.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AsmJobEx.h"
#include "FrmCorvo.h"
#include "FrmGrid.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "ModalDeadline.h"
#include "Routines.h"
#include "SfWindowEnv.h"
#include "TestData.h"
#include "ViewerMode.h"
#include "VantorStringList.h"
#include "cIO.h"

namespace gridfix {

inline std::string Read(const std::string& Specimen, const char* Side) {
  return testsupport::TestDataFile("abif/contigs/Achl_" + Specimen + Side + ".ab1");
}

// Everything a test sees of the windows' messages, in the shared window sandbox.
struct TScene {
  sftest::TWindowEnv Env;    // HOME and XDG folders, library boxes (Env.Messages), sounds
  testsupport::TempDir Out;  // project folder of the jobs
  std::vector<RGridBox> Boxes;         // titled boxes of the window
  std::vector<std::string> Questions;  // close questions asked
  TCloseAnswer Answer = caCancel;

  explicit TScene(bool WithWindows = true) {
    TFrmGrid::SetBoxShower([this](const RGridBox& b) { Boxes.push_back(b); });
    TFrmGrid::SetCloseAsker([this](const std::string& q) {
      Questions.push_back(q);
      return Answer;
    });
    seqforge::Aborted = false;
    if (WithWindows) {
      FrmCorvo = new TFrmCorvo;
      FrmCorvo->resize(1100, 800);
      FrmCorvo->show();
      FrmSettings = new TFrmSettings;
      FrmManager = new TFrmManager;
    }
  }
  ~TScene() {
    // Contig windows go first: they hold the jobs whose log writes into the manager's log.
    Answer = caDiscard;
    if (FrmCorvo) FrmCorvo->MdiArea->closeAllSubWindows();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TFrmGrid*>(w)) delete w;
    QApplication::processEvents();
    delete FrmManager;
    delete FrmSettings;
    delete FrmCorvo;
    TFrmGrid::SetBoxShower(nullptr);
    TFrmGrid::SetCloseAsker(nullptr);
  }
  TScene(const TScene&) = delete;
  TScene& operator=(const TScene&) = delete;

  // The sounds played, by file name ("Done.wav", "tones").
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const std::string& f : sftest::PlayedSounds()) out.push_back(f.substr(f.find_last_of('/') + 1));
    return out;
  }
  void ClearSounds() { sftest::PlayedSounds().clear(); }

  // A copy of a shared file in Out/reads/, so that nothing a test does can reach the shared
  // data; "" when the shared file is absent.
  std::string Copy(const std::string& Shared) {
    if (Shared.empty()) return {};
    std::filesystem::create_directories(Out / "reads");
    const std::filesystem::path to = Out / "reads" / std::filesystem::path(Shared).filename();
    std::filesystem::copy_file(Shared, to, std::filesystem::copy_options::overwrite_existing);
    return to.string();
  }

  // Copies of the reads assembled into a job whose outputs go to Out; nullptr (Why says why)
  // when they could not be.
  std::unique_ptr<TAsmJob> Assemble(const std::vector<std::string>& Files, std::string& Why,
                                    TAlignmentMode Mode = alAssembly) {
    TTSL files;
    for (const std::string& f : Files) {
      if (f.empty()) {
        Why = "shared test data absent: abif/contigs";
        return nullptr;
      }
      files.Add(Copy(f));
    }
    auto job = std::make_unique<TAsmJob>();
    job->ProjName = Out.str() + "Job.CorvoProj";
    job->ContigPrefix = "Contig_";
    job->ContigExt = ".fasta";
    job->InvalidFileOp = opNothing;
    job->AlignmentMode = Mode;
    job->LoadSamples(files);
    if (!job->StartAssembly() || !job->ContigExists()) {
      Why = "assembly failed: " + job->Log.Text();
      return nullptr;
    }
    return job;
  }

  // A contig window bound to Job and shown, as the job runner opens one.
  TFrmGrid* Open(std::unique_ptr<TAsmJob> Job, bool SingleViewer = false) {
    TFrmGrid* frm = seqforge::ShowInContigWindow(std::move(Job), SingleViewer);
    QApplication::processEvents();
    return frm;
  }

  bool HasBox(const std::string& Text) const {
    for (const RGridBox& b : Boxes)
      if (b.Text == Text) return true;
    return false;
  }
  bool HasNote(const std::string& Part) const { return Env.Said(Part); }
  QString Status() const { return FrmCorvo ? FrmCorvo->stsPanel1->text() : QString(); }
};

// Acts on the next modal file dialog until it closes, while the returned watch is held: Act runs
// on every tick while the dialog is up (First tells the first tick), since a file dialog
// offscreen may still be settling when it is first shown. At the deadline it gives up: a dialog
// still open then fails the test and is closed.
[[nodiscard]] inline testsupport::ModalWatch WhenDialog(std::function<void(QFileDialog*, bool First)> Act) {
  testsupport::ModalWatch watch = testsupport::NewModalWatch();
  auto* timer = new QTimer(watch.get());
  timer->setInterval(10);
  auto acted = std::make_shared<bool>(false);
  const QDeadlineTimer deadline = testsupport::ModalDeadline();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Act, acted, deadline] {
    if (deadline.hasExpired()) {
      timer->stop();
      testsupport::GiveUpOnModal("WhenDialog");
      return;
    }
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    const bool first = !*acted;
    if (first) {
      // The main window's dialogs are shared: this answer ends with this showing of the dialog.
      *acted = true;
      QObject::connect(dlg, &QDialog::finished, timer, [timer] { timer->stop(); });
    }
    Act(dlg, first);
  });
  timer->start();
  return watch;
}

// What a file dialog showed, and the answer typed into it.
struct TDialogSeen {
  QString Title, Filter, Proposed, Suffix;
  QStringList Filters;
};

// The user types Name (a full path, or "" to cancel) and picks the filter FilterIndex
// (1-based; 0 keeps the proposed one), while the returned watch is held.
[[nodiscard]] inline testsupport::ModalWatch AnswerDialog(TDialogSeen& Seen, const std::string& Name,
                                                          int FilterIndex = 0) {
  return WhenDialog([&Seen, Name, FilterIndex](QFileDialog* dlg, bool First) {
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (First) {
      Seen.Title = dlg->windowTitle();
      Seen.Filters = dlg->nameFilters();
      Seen.Filter = dlg->selectedNameFilter();
      Seen.Suffix = dlg->defaultSuffix();
      Seen.Proposed = edit ? edit->text() : QString();
    }
    if (Name.empty()) {
      dlg->reject();
      return;
    }
    if (FilterIndex > 0) dlg->selectNameFilter(dlg->nameFilters().at(FilterIndex - 1));
    const std::filesystem::path path(Name);
    dlg->setDirectory(QString::fromStdString(path.parent_path().string()));
    if (edit) edit->setText(QString::fromStdString(path.filename().string()));
    else dlg->selectFile(QString::fromStdString(Name));
    // A file picked in the list wins over the typed name; the proposed name may be one that
    // exists and is still picked while the folder loads.
    for (QAbstractItemView* view : dlg->findChildren<QAbstractItemView*>())
      if (view->selectionModel()) view->selectionModel()->clear();
    static_cast<QDialog*>(dlg)->accept();
  });
}

}  // namespace gridfix
