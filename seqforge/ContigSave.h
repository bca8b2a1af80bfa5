#pragma once
// The file dialogs of the contig window's saves and exports (the main window's shared dialogs,
// set up anew by each command), and the filters they offer. Filters are written as "Caption|*.a;*.b|Caption|*.c" pairs.
#include <functional>
#include <string>

class QWidget;

namespace seqforge {

inline constexpr const char* kFilterFasta = "FASTA files|*.fasta";                       // A
inline constexpr const char* kFilterProject = "DNA Corvo projects|*.CorvoProj";          // B
inline constexpr const char* kFilterText = "TXT file|*.TXT";                             // C
inline constexpr const char* kFilterSampleChroma =                                       // D
    "FASTA files|*.fasta|SEQ files|*.seq|SCF chromatograms|*.SCF";
inline constexpr const char* kFilterSamplePlain = "FASTA files|*.fasta|SEQ files|*.seq"; // E
inline constexpr const char* kFilterAddSample =
    "All supported files|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!;*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;"
    "*.gen;*.GbWithParts|Chromatograms (ABI, SCF)|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!|ABI chromatograms|*.ABI;*.Ab;*.Ab1;"
    "*.ab!|SCF chromatograms|*.SCF|Plain sequences (FASTA, SEQ, TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;"
    "*.seq;*.txt;*.gb;*.gen;*.GbWithParts|FASTA files|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta|SEQ files|*.seq|"
    "GenBank files|*.gb;*.gen;*.GbWithParts";

struct RFileAsk {
  std::string Title;
  std::string Filter;
  std::string DefaultExt;  // without or with the leading dot
  std::string FileName;    // proposed; on OK the chosen file
  std::string Folder;      // where the dialog starts ("" : the proposed name's folder)
  int FilterIndex = 1;     // on OK the chosen filter, counted from 1
};

// The main window's shared save and open dialogs, set up anew; false when cancelled.
bool AskSaveFile(RFileAsk& Ask);
bool AskOpenFile(RFileAsk& Ask);
// A folder that exists; Folder is the start and, on OK, the choice (ending with '/').
bool AskFolder(QWidget* Parent, const std::string& Title, std::string& Folder);

// Path with its extension replaced by Ext (which holds the dot).
std::string ChangeFileExt(const std::string& Path, const std::string& Ext);

// Writes a new file under Path, else under the first free one of "Job (2).CorvoProj",
// "Job (3).CorvoProj", ... "Job (9999).CorvoProj", and never over a file that is there, also one
// that another program puts there at the same moment. Write writes the whole file to the path it
// is given (a temporary name in Path's folder); Written gets the name taken.
// Names that would pass the 255-byte limit with their number lose letters at the end of the
// stem (never the extension).
enum class TFreeWrite { fwWritten, fwNoFreeName, fwFailed };
inline constexpr int kLastFreeNumber = 9999;
TFreeWrite WriteUnderFreeName(const std::string& Path, const std::function<bool(const std::string&)>& Write,
                              std::string& Written);
// The N-th name WriteUnderFreeName tries: Path for 1, else "<stem> (N)<ext>", the stem shortened
// where the name would not fit.
std::string NumberedName(const std::string& Path, int N);

// A box of the contig window (kind 0 information, 1 warning, 2 error), through the shower
// set with TFrmGrid::SetBoxShower.
void ShowGridBox(int Kind, const std::string& Text, const std::string& Title = "");

}  // namespace seqforge
