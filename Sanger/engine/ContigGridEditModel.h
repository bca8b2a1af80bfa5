#pragma once
// The decisions behind the contig grid's edits, without drawing: which bases a deletion takes
// from which line, how a trust mark moves a sample's trimmed end, which columns are empty, and
// the texts of the copies and exports. Every change of the job goes through the job's own
// operations (EditBase, DeleteBases, ConsensFrom, ...) or the sample's (InsertBase,
// SetGoodQVStart, ...); the grid reloads its rows and moves its cursor afterwards.
//
// Columns are grid columns: column c shows the job's matrix column c - 1.
#include <cstdint>
#include <string>
#include <vector>

#include "AsmJobAbstract.h"
#include "ContigGridModel.h"

class TAsmJob;

namespace contigedit {

// What a user refusal says; the grid shows it in a box.
constexpr const char* InvalidBaseSuffix = " is not a valid base.";
constexpr const char* NoBaseToDelete = "Cannot delete base. No base at this position.";
constexpr const char* NullLengthDelete =
    "Cannot delete selected bases. This will result in a null length sample. Operation aborted.";
constexpr const char* NullLengthTrust =
    "You cannot mark all bases as untrusted. This will result in a null lenght sample.";
constexpr const char* TrimTutorial =
    "You don't have to manually clean the ends of your samples. DNA Corvo can do it automatically. "
    "For details see 'Trimming Engine'.";
constexpr const char* AlignmentFontNote =
    "IMPORTANT!  You need use a monospaced font (such as Courier or Lucinda) when you view this alignment, "
    "else the alignment will not be displayed correctly.";

// The job never takes a sample below this many bases (TBrikAbstract::RemoveBasePossible).
constexpr int MinSampleBases = 9;
// Quality of a gap the grid inserts.
constexpr int InsertedGapQV = 5;

// '-' and the letters A B C D G H K M N R S T V W Y, in either case.
bool IsValidBase(char c);

// Good bases of a row outside the selected columns:
// max(SelStart - LineGoodQvStart, 0) + max(LineGoodQvEnd - SelEnd, 0).
int RemainingBases(const TContigGridModel& M, int Row);

// ---- deleting the selected columns in every input line

enum TLineCut : uint8_t {
  lcKeep = 0,  // the line ends left of the selection
  lcShift,     // the line starts right of the selection: it moves left by the selection's width
  lcCut,       // the line overlaps the selection: it loses its bases in FromCol .. ToCol
};

struct RLineCut {
  int Row = 0;
  TLineCut Kind = lcKeep;
  int FromCol = 0, ToCol = 0;  // lcCut: the line's own columns inside the selection
  int NewOffset = 0;           // lcShift, and lcCut of a line that started inside the selection
  bool SetOffset = false;
};

struct RColumnCut {
  bool Refused = false;
  std::string Refusal;  // why, for the box
  std::vector<RLineCut> Lines;
};

// Decides, per input line, from the overlap of the line with the selected columns SelStart ..
// SelEnd: untouched, moved left, or cut. A line that overlaps the selection and would keep 6
// or fewer good bases, or fewer bases than the job lets a sample keep, refuses the whole
// deletion: skipping that line alone would leave it misaligned with the others.
RColumnCut PlanColumnCut(const TContigGridModel& M, int SelStart, int SelEnd);
// Carries a plan out through the job, then re-runs the consensus from the first selected
// column unless the grid is the single viewer.
void ApplyColumnCut(const RColumnCut& Plan, const TContigGridModel& M, TAsmJob& Job);

// ---- columns

// No row (the ruler aside) has a base in the column.
bool ColumnIsEmpty(const TContigGridModel& M, int Col);
// The last column, from the right, that some row has a base in; 0 when none has.
int LastNonEmptyColumn(const TContigGridModel& M);

// ---- inserting gaps

// A '-' of quality 5 before the row's base at Col; false when the row has no base there.
bool InsertGapAt(const TContigGridModel& M, int Row, int Col);
// A gap column at Col: every input line with a base there gets a gap before it, every line that
// starts right of it moves one column right. Returns the rows that changed.
std::vector<int> InsertGapColumn(const TContigGridModel& M, int Col);

// ---- trust marks

struct RTrustPlan {
  bool Act = false;       // something is to be done
  bool Refused = false;   // the sample would keep fewer than 5 good bases: show NullLengthTrust
  bool SetStart = false;  // GoodQVStart := Base, else LastGoodBase := Base
  int Base = 0;
  TSelPlacement Placement = slNone;
  int ConsensFrom = 0, ConsensTo = 0;  // grid columns whose trimmed state changes or that are selected
};
// What marking the selection trusted or untrusted does to the selection row's sample.
RTrustPlan PlanTrust(const TContigGridModel& M, TTrustType TrustType);
// Moves the trimmed end as planned (a plan that does not act changes nothing).
void ApplyTrust(const RTrustPlan& Plan, const TContigGridModel& M);

// ---- bookmarks

// Every selected column that has a base in Row gets the flag; returns how many did.
int SetBookmarks(const TContigGridModel& M, int Row, bool Value);

// ---- texts

// The letters of the selected columns of the selection row, gaps left out with IgnoreGaps.
std::string SelectedText(const TContigGridModel& M, bool IgnoreGaps);
// The alignment as text (UTF-8, CR LF line ends): the project name, the font note, two empty
// lines, then one line per row that shows a sample, ColCount - 1 characters wide, with a blank
// where the row has no base or a '.'.
std::string AlignmentText(const TContigGridModel& M, const std::string& ProjName);
// One record per input line (its comment line, its bases with gaps), then the contig without
// its '.' cells.
std::string MultiFastaText(const TAsmJobAbst& Job);

// ---- exporting every sample

struct RExportTarget {
  int Line = 0;
  std::string FileName;
  bool AsScf = false;
};
// Folder + screen name + ".scf" (a sample with a chromatogram) or ".fasta" per input line. A
// name already taken by an earlier sample of the list, or naming a file a sample of the job was
// read from, gets " (2)", " (3)", ... instead, so no export overwrites another or a source.
std::vector<RExportTarget> ExportAllTargets(const TAsmJobAbst& Job, const std::string& Folder);

}  // namespace contigedit
