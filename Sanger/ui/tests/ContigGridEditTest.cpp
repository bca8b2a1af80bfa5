// Editing in the contig grid offscreen, on a contig assembled from a real barcode pair: the
// in-place editor driven by keystrokes, gaps, deletions of bases and columns, trust marks,
// bookmarks, the clipboard, the exports read back (by our readers and by independent ones), and
// the contig map following the grid.
#include "ContigGridEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "AsmJobEx.h"
#include "ChromaSupport.h"
#include "ContigJobs.h"
#include "ContigMap.h"
#include "ReadFastaM.h"
#include "ReadSCF.h"
#include "VantorAssert.h"
#include "VantorSpawn.h"
#include "VantorTPU.h"
#include "cIO.h"

namespace fs = std::filesystem;

namespace {

// The boxes the grid shows, captured.
struct TBoxes {
  std::vector<std::pair<vantor::TMsgKind, std::string>> Shown;
  TBoxes() {
    vantor::SetUserNotifier({[this](vantor::TMsgKind k, const std::string& t) { Shown.emplace_back(k, t); }, nullptr});
  }
  ~TBoxes() { vantor::SetUserNotifier({}); }
  bool Has(const std::string& Text) const {
    for (const auto& s : Shown)
      if (s.second == Text) return true;
    return false;
  }
};

// The grid as the contig window builds it, with viewers for the input lines.
struct TScene {
  testsupport::TempDir Out;
  TBoxes Boxes;
  std::unique_ptr<TChromaSupport> Stack;
  std::unique_ptr<TContigGridEdit> Grid;
  TAsmJob* Job = nullptr;
  int AfterConsens = 0;
  std::vector<std::tuple<int, int, char, char>> Edited;

  bool Build(const std::string& Specimen, std::string& Why) {
    auto job = contigjobs::AssemblePair(Specimen, Out.str(), Why);
    if (!job) return false;
    for (int l = 0; l < job->Count(); ++l) job->getBrk(l)->ComputeColor();
    Job = job.get();
    Job->SetOnAfterConsens([this](TAsmJobAbst*) { ++AfterConsens; });
    Stack = std::make_unique<TChromaSupport>();
    Stack->resize(600, 300);
    Grid = std::make_unique<TContigGridEdit>();
    Grid->resize(900, 200);
    Grid->show();
    contigjobs::BindToGrid(*Grid, Stack.get(), std::move(job));
    Grid->OnBaseEdited = [this](int c, int r, char o, char n) { Edited.emplace_back(c, r, o, n); };
    QApplication::processEvents();
    return true;
  }
  ~TScene() {
    if (Stack) Stack->FreeAllViewers(false);  // the grid frees the samples with its job
    Grid.reset();
  }

  int Later() const { return Job->getBrk(0)->AsmOffset() > Job->getBrk(1)->AsmOffset() ? 0 : 1; }
  int Earlier() const { return 1 - Later(); }
  // A column in the middle of the overlap of the two reads.
  int Middle() const {
    const int s = std::max(Grid->LineStart(0), Grid->LineStart(1)), e = std::min(Grid->LineEnd(0), Grid->LineEnd(1));
    return (s + e) / 2;
  }
  void Go(int Col, int Row) {
    Grid->SetRow(Row);
    Grid->SetCursorPos(Col);
    Grid->CenterGridOnCursor();
  }
  void Key(QWidget* W, Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(W, K, M); }
  // Each input row as shown, '~' where it has no base.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int r = 0; r < Job->InputLines(); ++r) {
      std::string s;
      for (int c = 1; c < Grid->ColCount(); ++c) s += Grid->Model().HasBaseAt(c, r) ? Grid->Model().BaseAt(c, r) : '~';
      while (!s.empty() && s.back() == '~') s.pop_back();
      out.push_back(s);
    }
    return out;
  }
  // The contig kept up to date edit by edit equals one computed anew over every column (the
  // contig edits of the edit matrix restored), and the grid is as wide as the job.
  void ExpectContigConsistent() {
    const std::string kept = Job->Contig()->Bases();
    const int counted = AfterConsens;
    Job->ConsensFrom(0);
    AfterConsens = counted;
    EXPECT_EQ(Job->Contig()->Bases(), kept);
    EXPECT_EQ(Job->EditMx.size(), static_cast<size_t>(Job->EditCounter()) + 1);
    EXPECT_GE(Grid->ColCount(), Job->CellCount() + 1);
  }
  // Where the viewer of an input line stands.
  void ExpectViewerFollows(int Row) {
    const TBrikObjEx& b = *Job->getBrk(Row);
    TChromaDisplay* v = Stack->GetChroma(&b);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->CursPos(), TContigGridModel::ViewerCursorPos(Grid->Col(), Grid->LineStart(Row), Grid->LineEnd(Row),
                                                               b.AsmOffset()));
  }
};

class ContigGridEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string why;
    if (!S.Build("ACHLO006-09", why)) GTEST_SKIP() << why;
  }
  TScene S;
};

void Drag(QWidget* Viewport, QPoint From, QPoint To) {
  const auto send = [&](QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(t, p, Viewport->mapToGlobal(p), b, held, Qt::NoModifier);
    QApplication::sendEvent(Viewport, &e);
  };
  send(QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, To, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

// The in-place editor by keystrokes: a valid letter (upper-cased from its key) replaces the base
// and closes the editor; another key leaves it open; Escape closes it. A sample's edit re-runs
// the contig column; the contig's own edit enters the edit matrix.
TEST_F(ContigGridEditTest, EditorKeystrokes) {
  struct Case {
    const char* Name;
    bool ByDoubleClick;
    std::vector<Qt::Key> Keys;
    bool StaysOpen;
    char Result;  // 0: unchanged
  };
  const Case cases[] = {
      {"a stores A", false, {Qt::Key_A}, false, 'A'},
      {"x changes nothing", false, {Qt::Key_X}, true, 0},
      {"Escape closes", true, {Qt::Key_Escape}, false, 0},
      {"minus stores a gap", true, {Qt::Key_Minus}, false, '-'},
      {"x then t stores T", false, {Qt::Key_X, Qt::Key_T}, false, 'T'},
  };
  const int row = S.Later();
  int col = S.Middle();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    ++col;
    S.Go(col, row);
    const char old = S.Grid->Base(col, row);
    S.AfterConsens = 0;
    S.Edited.clear();
    if (k.ByDoubleClick)
      QTest::mouseDClick(S.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, S.Grid->CellRect(col, row).center());
    else
      S.Key(S.Grid.get(), Qt::Key_Return);
    ASSERT_TRUE(S.Grid->EditorOpen());
    EXPECT_EQ(S.Grid->EditorAtCol(), col);
    EXPECT_EQ(S.Grid->Editor()->text().toStdString(), std::string(1, old));
    for (Qt::Key key : k.Keys) S.Key(S.Grid->Editor(), key);
    EXPECT_EQ(S.Grid->EditorOpen(), k.StaysOpen);
    if (k.StaysOpen) S.Key(S.Grid->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(S.Grid->EditorOpen());
    if (k.Result == 0) {
      EXPECT_EQ(S.Grid->Base(col, row), old);
      EXPECT_TRUE(S.Edited.empty());
      EXPECT_EQ(S.AfterConsens, 0);
      continue;
    }
    EXPECT_EQ(S.Grid->Base(col, row), k.Result);
    EXPECT_EQ(S.Grid->CellOrigBase(col, row), old);
    ASSERT_EQ(S.Edited.size(), 1u);
    EXPECT_EQ(S.Edited[0], std::make_tuple(col, row, old, k.Result));
    EXPECT_EQ(S.AfterConsens, 1);
    S.ExpectContigConsistent();
  }

  // The contig's own letter: an edit-matrix entry that survives a new consensus.
  const int contigRow = S.Grid->ContigLine();
  S.Go(S.Middle(), contigRow);
  const char old = S.Grid->Base(S.Middle(), contigRow);
  const char typed = old == 'G' ? 'C' : 'G';
  const int entries = S.Job->EditCounter();
  S.AfterConsens = 0;
  S.Key(S.Grid.get(), Qt::Key_Return);
  S.Key(S.Grid->Editor(), typed == 'G' ? Qt::Key_G : Qt::Key_C);
  EXPECT_EQ(S.Grid->Base(S.Middle(), contigRow), typed);
  ASSERT_EQ(S.Job->EditCounter(), entries + 1);
  EXPECT_EQ(S.Job->EditMx.back().OrigBase, old);
  EXPECT_EQ(S.Job->EditMx.back().EdtBase, typed);
  EXPECT_EQ(S.AfterConsens, 0) << "the contig's own edit runs no consensus";
  S.ExpectContigConsistent();
  EXPECT_EQ(S.Grid->Base(S.Middle(), contigRow), typed);

  // A letter that is no base is refused with a box.
  S.Grid->ReplaceBase(S.Middle(), row, 'x');
  EXPECT_TRUE(S.Boxes.Has("x is not a valid base."));
}

// Space turns a base into a gap and steps right; the viewers follow the cursor.
TEST_F(ContigGridEditTest, SpaceMakesAGapAndMovesRight) {
  const int row = S.Later(), col = S.Middle();
  S.Go(col, row);
  S.Key(S.Grid.get(), Qt::Key_Space);
  EXPECT_EQ(S.Grid->Base(col, row), '-');
  EXPECT_EQ(S.Grid->Col(), col + 1);
  EXPECT_EQ(S.AfterConsens, 1);
  S.ExpectViewerFollows(0);
  S.ExpectViewerFollows(1);
  S.ExpectContigConsistent();
}

// Delete takes the selected bases out of one read; on the contig row it turns the contig's
// bases into gaps without a new consensus; leaving 5 or fewer good bases is refused.
TEST_F(ContigGridEditTest, DeletingSelectedBases) {
  const int row = S.Later(), col = S.Middle();
  const std::string bases = S.Job->getBrk(row)->Bases();
  const int first = col - S.Job->getBrk(row)->AsmOffset();
  S.Go(col, row);
  Drag(S.Grid->viewport(), S.Grid->CellRect(col, row).center(), S.Grid->CellRect(col + 3, row).center());
  ASSERT_EQ(S.Grid->SelLine(), row);
  ASSERT_EQ(S.Grid->SelStart(), col);
  ASSERT_EQ(S.Grid->SelEnd(), col + 3);
  S.Key(S.Grid.get(), Qt::Key_Delete);
  std::string expect = bases;
  expect.erase(static_cast<size_t>(first) - 1, 4);
  EXPECT_EQ(S.Job->getBrk(row)->Bases(), expect);
  EXPECT_EQ(S.Grid->Col(), col);
  EXPECT_FALSE(S.Grid->ExistSelection());
  EXPECT_EQ(S.AfterConsens, 1);
  S.ExpectContigConsistent();

  const int contigRow = S.Grid->ContigLine();
  S.AfterConsens = 0;
  S.Go(col, contigRow);
  S.Grid->Select(contigRow, col, col + 2);
  S.Key(S.Grid.get(), Qt::Key_Delete);
  for (int c = col; c <= col + 2; ++c) EXPECT_EQ(S.Grid->Base(c, contigRow), '-');
  EXPECT_EQ(S.AfterConsens, 0);
  EXPECT_EQ(S.Grid->Col(), col + 3);

  // All but three good bases of a read.
  const std::vector<std::string> before = S.Rows();
  S.Go(S.Grid->LineGoodQvStart(row), row);
  S.Grid->Select(row, S.Grid->LineGoodQvStart(row), S.Grid->LineGoodQvEnd(row) - 3);
  S.Key(S.Grid.get(), Qt::Key_Delete);
  EXPECT_TRUE(S.Boxes.Has(contigedit::NullLengthDelete));
  EXPECT_EQ(S.Rows(), before);
  // The same columns through every line are refused too, never skipped for that read.
  S.Boxes.Shown.clear();
  S.Key(S.Grid.get(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_TRUE(S.Boxes.Has(contigedit::NullLengthDelete));
  EXPECT_EQ(S.Rows(), before);
}

// Shift+Delete takes the selected columns out of every line, also across the start of the
// later read and across the end of the earlier one, keeping all bases in their columns.
TEST_F(ContigGridEditTest, DeletingColumnsKeepsReadsAligned) {
  struct Case {
    const char* Name;
    int Row;
    int From, To;
  };
  const int later = S.Later(), earlier = S.Earlier();
  const int ls = S.Grid->LineStart(later);
  const int ee = S.Grid->LineEnd(earlier);
  const Case cases[] = {
      {"in the overlap", later, S.Middle(), S.Middle() + 4},
      {"across the later read's start", earlier, ls - 2, ls + 3},
      {"across the earlier read's end", later, ee - 3, ee + 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    ASSERT_TRUE(S.Grid->Model().HasBaseAt(k.From, k.Row) && S.Grid->Model().HasBaseAt(k.To, k.Row));
    S.Go(k.From, k.Row);
    S.Grid->Select(k.Row, k.From, k.To);
    const std::vector<std::string> before = S.Rows();
    S.AfterConsens = 0;
    S.Key(S.Grid.get(), Qt::Key_Delete, Qt::ShiftModifier);
    const std::vector<std::string> after = S.Rows();
    for (size_t r = 0; r < before.size(); ++r) {
      std::string expect = before[r];
      if (static_cast<int>(expect.size()) >= k.From)
        expect.erase(static_cast<size_t>(k.From) - 1, std::min<size_t>(k.To, expect.size()) - k.From + 1);
      while (!expect.empty() && expect.back() == '~') expect.pop_back();
      EXPECT_EQ(after[r], expect) << "row " << r;
    }
    EXPECT_EQ(S.AfterConsens, 1);
    EXPECT_EQ(S.Grid->Col(), k.From);
    EXPECT_FALSE(S.Grid->ExistSelection());
    EXPECT_EQ(S.Grid->ColCount(), contigedit::LastNonEmptyColumn(S.Grid->Model()) + 1) << "no empty columns left";
    S.ExpectContigConsistent();
  }
}

// A gap column at the cursor keeps the reads aligned; on column 1 the cursor only moves.
TEST_F(ContigGridEditTest, InsertingAGapColumn) {
  const int row = S.Later(), col = S.Middle();
  S.Go(col, row);
  const std::vector<std::string> before = S.Rows();
  S.Grid->InsertColumn();
  const std::vector<std::string> after = S.Rows();
  for (size_t r = 0; r < before.size(); ++r) {
    std::string expect = before[r];
    expect.insert(static_cast<size_t>(col) - 1, 1, '-');
    EXPECT_EQ(after[r], expect) << "row " << r;
  }
  EXPECT_EQ(S.Grid->Col(), col + 1);
  EXPECT_EQ(S.AfterConsens, 1);
  S.ExpectContigConsistent();

  const int earlier = S.Earlier();
  S.Go(1, earlier);
  ASSERT_EQ(S.Grid->Col(), 1);
  const std::vector<std::string> again = S.Rows();
  S.Grid->InsertColumn();
  EXPECT_EQ(S.Rows(), again);
  EXPECT_EQ(S.Grid->Col(), 2);
}

// Marking the first good bases untrusted moves the read's good start past them; the trust
// commands are offered for a selection at the edge of the good region only.
TEST_F(ContigGridEditTest, TrustMarksAndBookmarks) {
  const int row = S.Later();
  TBrikObjEx& b = *S.Job->getBrk(row);
  const int g1 = S.Grid->LineGoodQvStart(row);
  std::vector<std::pair<bool, bool>> offered;
  S.Grid->OnTrustChanged = [&](TContigGrid*, bool Trust, bool Untrust) { offered.emplace_back(Trust, Untrust); };
  S.Go(g1, row);
  S.Grid->Select(row, g1, g1 + 2);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.back(), std::make_pair(false, true));
  EXPECT_EQ(S.Grid->SelectionPlacement(), slLeft);
  const int goodStart = b.GoodQVStart();
  S.Grid->ChangeTrust(trUntrusted);
  EXPECT_EQ(b.GoodQVStart(), goodStart + 3);
  EXPECT_EQ(S.Grid->Col(), g1 + 3) << "right of the selection";
  EXPECT_TRUE(S.Grid->CellGray(g1 + 2, row));
  EXPECT_FALSE(S.Grid->CellGray(g1 + 3, row));
  EXPECT_EQ(S.AfterConsens, 1);
  S.ExpectContigConsistent();

  // Inside the good region nothing happens.
  const int mid = S.Middle();
  S.Go(mid, row);
  S.Grid->Select(row, mid, mid + 2);
  S.Grid->ChangeTrust(trUntrusted);
  EXPECT_EQ(b.GoodQVStart(), goodStart + 3);

  S.Grid->BookmarkSet();
  for (int c = mid; c <= mid + 2; ++c) EXPECT_TRUE(S.Grid->CellBookmark(c, row)) << c;
  EXPECT_EQ(S.Grid->Col(), mid + 3);
  S.Grid->Select(row, mid + 1, mid + 1);
  S.Grid->BookmarkClear();
  EXPECT_FALSE(S.Grid->CellBookmark(mid + 1, row));
  EXPECT_TRUE(S.Grid->CellBookmark(mid, row));
}

TEST_F(ContigGridEditTest, ClipboardCopies) {
  const int row = S.Later(), col = S.Middle();
  S.Go(col, row);
  S.Grid->ReplaceBase(col + 1, row, '-');
  S.Grid->Select(row, col, col + 4);
  const std::string sel = contigedit::SelectedText(S.Grid->Model(), false);
  ASSERT_EQ(sel.size(), 5u);
  S.Grid->CopySelectedToClipboard(false);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), sel);
  S.Grid->CopySelectedToClipboard(true);
  std::string noGaps = sel;
  std::erase(noGaps, '-');
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), noGaps);
  S.Grid->CopyContigToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), S.Job->Contig()->ContigBases());
}

// The alignment file and the multi-FASTA file, read back by our reader and by Biopython.
TEST_F(ContigGridEditTest, AlignmentAndMultiFastaExports) {
  const std::string aln = S.Out.str() + "Alignment.txt";
  ASSERT_TRUE(S.Grid->ExportAlignment(aln));
  const std::string text = testsupport::ReadAll(aln);
  EXPECT_EQ(text, contigedit::AlignmentText(S.Grid->Model(), S.Job->ProjName));

  const std::string fas = S.Out.str() + "All.fasta";
  ASSERT_TRUE(S.Grid->ExportAllAsMultiFasta(fas));
  TMultiFasta ours;
  ASSERT_TRUE(ours.LoadFromFile(fas, false)) << ours.Log.Text();
  ASSERT_EQ(ours.Count(), S.Job->InputLines() + 1);
  std::string contig = S.Job->Contig()->Bases();
  std::erase(contig, '.');
  std::string lastOurs = ours.getFasta(ours.Count() - 1)->Bases();
  EXPECT_EQ(lastOurs, contig.substr(0, lastOurs.size())) << "the contig, '.' left out";

  // Biopython: every record's letters exactly as the job holds them, gaps included.
  const std::string listing = S.Out.str() + "peer.txt";
  std::string why;
  const char* script = R"PY(
import sys
try:
    from Bio import SeqIO
except ImportError:
    sys.exit(3)
with open(sys.argv[2], "w") as o:
    for r in SeqIO.parse(sys.argv[1], "fasta"):
        o.write(str(r.seq) + "\n")
)PY";
  const testsupport::TPeerRun run = testsupport::RunPythonPeer(script, {fas, listing}, why);
  if (run == testsupport::TPeerRun::rpMissing) GTEST_SKIP() << why;
  ASSERT_EQ(run, testsupport::TPeerRun::rpOk);
  std::ifstream in(listing);
  std::vector<std::string> seqs;
  for (std::string l; std::getline(in, l);) seqs.push_back(l);
  ASSERT_EQ(seqs.size(), static_cast<size_t>(S.Job->InputLines() + 1));
  for (int l = 0; l < S.Job->InputLines(); ++l) EXPECT_EQ(seqs[static_cast<size_t>(l)], S.Job->getBrk(l)->Bases());
  EXPECT_EQ(seqs.back(), contig);
}

// Every sample exported as SCF: read back by our reader and by io_lib; two samples of the same
// name get two files, and no export lands on a file a sample was read from.
TEST(ContigGridEditExport, ExportAllSparesSourcesAndNamesApart) {
  const std::string abif = contigjobs::ReadFile("ACHLO006-09", "_1_F");
  const std::string scf = testsupport::TestDataFile("scf/Achl_ACHLO006-09_2_R.scf");
  if (abif.empty() || scf.empty()) GTEST_SKIP() << "shared test data absent";
  testsupport::TempDir dir;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  fs::copy_file(abif, dir / "a" / "x.ab1");
  fs::copy_file(abif, dir / "b" / "x.ab1");
  fs::copy_file(scf, dir / "b" / "x.scf");
  const std::string sourceBytes = testsupport::ReadAll(dir / "b" / "x.scf");
  TBoxes boxes;
  auto job = std::make_unique<TAsmJob>();
  job->InvalidFileOp = opNothing;
  TTSL files;
  for (const char* f : {"a/x.ab1", "b/x.ab1", "b/x.scf"}) files.Add((dir / f).string());
  job->LoadSamples(files);
  ASSERT_EQ(job->InputLines(), 3) << job->Log.Text();
  TAsmJob* j = job.get();
  TContigGridEdit grid;
  grid.SetAsmJob(std::move(job));

  EXPECT_EQ(grid.ExportAll(dir.str() + "b"), 3);
  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(testsupport::ReadAll(dir / "b" / "x.scf"), sourceBytes) << "a source stays as it was";
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "b")) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"x.ab1", "x.scf", "x (2).scf", "x (3).scf", "x (4).scf"}));

  const std::string convert = vantor::FindProgram("convert_trace");
  // Written in line order: "x (2)", "x (3)", "x (4)" (the source's own name is taken).
  for (int l = 0; l < 3; ++l) {
    const std::string out = (dir / "b" / ("x (" + std::to_string(l + 2) + ").scf")).string();
    SCOPED_TRACE(out);
    std::string expect = j->getBrk(l)->Bases();
    std::erase(expect, '-');
    TScfObj back;
    ASSERT_TRUE(back.LoadFromFile(out)) << back.Log.Text();
    EXPECT_EQ(back.Bases(), expect);
    if (convert.empty()) continue;
    // The file-of-file-names splits at blanks: the peer reads a copy under a plain name.
    const std::string copy = dir.str() + "peer.scf", fofn = dir.str() + "fofn.txt", pln = dir.str() + "peer.pln";
    fs::copy_file(out, copy, fs::copy_options::overwrite_existing);
    testsupport::WriteAll(fofn, copy + " " + pln + "\n");
    ASSERT_EQ(vantor::RunProgram({convert, "-in_format", "scf", "-out_format", "pln", "-fofn", fofn}), 0);
    std::string peer = testsupport::ReadAll(pln);
    std::erase(peer, '\n');
    EXPECT_EQ(peer, expect) << "io_lib reads the same bases";
  }
  if (convert.empty()) GTEST_SKIP() << "convert_trace (staden-io-lib-utils) absent; our reader only";
}

// The contig map beside the grid, wired as the contig window wires them: the view rectangle
// follows the grid's visible columns, and dragging it scrolls the grid.
TEST_F(ContigGridEditTest, MapFollowsTheGrid) {
  QWidget host;
  host.resize(600, 300);
  auto* map = new TContigMap(&host);
  map->resize(600, 200);
  host.show();
  for (int l = 0; l < S.Job->Count(); ++l) {
    auto a = std::make_unique<TArrowShape>();
    a->Brk = S.Job->getBrk(l);
    a->Generate();
    map->AddArrow(std::move(a));
  }
  map->Initializing = false;
  map->SetGridCols(S.Grid->ColCount());
  map->RescaleArrows();
  map->AdjustHeight();
  const auto follow = [&] { map->SetViewer(S.Grid->LeftCol(), S.Grid->VisibleColCount()); };
  QObject::connect(S.Grid->horizontalScrollBar(), &QScrollBar::valueChanged, map, follow);
  map->OnUserDrag = [&](TContigMap*, int Col) { S.Grid->SetLeftCol(Col); };
  follow();

  S.Grid->SetLeftCol(200);
  EXPECT_EQ(map->ViewRect()->x(), Round51(200 * map->Scale()));
  EXPECT_EQ(map->ViewRect()->width(), Round51(static_cast<double>(S.Grid->VisibleColCount()) * map->ClientWidth() /
                                              S.Grid->ColCount()));

  QWidget* r = map->ViewRect();
  const auto mouse = [&](QEvent::Type t, int x, Qt::MouseButtons held) {
    QMouseEvent e(t, QPointF(x, 2), r->mapToGlobal(QPointF(x, 2)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(r, &e);
  };
  mouse(QEvent::MouseButtonPress, 3, Qt::LeftButton);
  mouse(QEvent::MouseMove, 3 - 60, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 3 - 60, Qt::NoButton);
  const int expectCol = std::max(Round51(r->x() / map->Scale()), 1);
  EXPECT_EQ(S.Grid->LeftCol(), expectCol);
  EXPECT_LT(S.Grid->LeftCol(), 200);
}
