// Seeds of the text readers: sequences, GenBank, settings, CSV, grid and vector list files.
#include <string>

#include "AtomicFile.h"
#include "EnhGridModel.h"
#include "IniFile.h"
#include "ReadFastaM.h"
#include "Seeds.h"
#include "VectorProcessing.h"

namespace seeds {
namespace {

// Gives ShowInfo an empty body so the model's messages go nowhere.
struct Grid : TEnhGridModel {
  void ShowInfo(const std::string&) override {}
};

// Puts the byte Pick in front of the file Path (the sequence targets read it as the extension).
void Prefix(const std::string& Path, char Pick) {
  // Reads the saved file whole and rewrites it with Pick in front, for files written by a saver
  // that cannot add the byte itself.
  std::string bytes;
  vantor::ReadFileBytes(Path, bytes);
  Put(Path, std::string(1, Pick) + bytes);
}

// The sequence targets read the byte in front as the extension: 0 FASTA, 1 SEQ, 2 TXT; 0x10
// allows protein letters (fasta) or cleans (multifasta).
void WriteSequences(const std::string& One, const std::string& Multi) {
  // A header line, CRLF line ends and a sequence split over two lines.
  Put(One + "a", std::string(1, '\0') + ">sample one\r\nACGTNACGTTGCA\r\nGGCCTTAA\r\n");
  // SEQ text with no header, ambiguity letters, lower case and a gap.
  Put(One + "b", std::string(1, '\1') + "acgtRYKMacgt-acg\n");
  // TXT text with spaces and digits among the bases.
  Put(One + "c", std::string(1, '\2') + "ACGT ACGT\n1 acgt 2\n");
  // The low bits pick "fasta", and 0x10 sets AllowProtein in fuzz_fasta.
  Put(One + "d", std::string(1, '\x10') + ">protein\nMKVLAAGIVG\n");
  // A UTF-8 BOM before the header, and two records in a file for the single-sequence reader.
  Put(One + "e", std::string(1, '\0') + "\xEF\xBB\xBF>bom\nACGT\n>second\nTTTT\n");
  // Has an empty header ">", a sequence spread over two lines, and a record with no bases before
  // the next header.
  Put(Multi + "a", std::string(1, '\0') + ">r1 first\nACGTACGT\n>r2\nGGGG\nCCCC\n>\n>r4 empty above\nAC\n");
  // Has leading blank lines, lower case and a run of N. Here 0x10 turns cleaning on in
  // fuzz_multifasta.
  Put(Multi + "b", std::string(1, '\x10') + "\n\n>only\r\nacgtnnnACGT\r\n");
  Put(Multi + "c", std::string(1, '\1') + "ACGTACGT");
  TMultiFasta m;
  m.Add("a.fasta", "ACGTACGTAC", "> one");
  m.Add("b.fasta", "GGGTTTAAAC", "> two");
  // The prefix is added only when the save worked; '\0' selects "fasta".
  if (m.SaveToFile(Multi + "saved")) Prefix(Multi + "saved", '\0');
}

void WriteGenBank(const std::string& Dir) {
  // q is the 21 spaces that indent qualifier lines in the feature table.
  const std::string q = "                     ";
  // The product qualifier runs onto the next line before its closing quote.
  const std::string one =
      "LOCUS       AB123456    20 bp    DNA     linear   BCT 01-JAN-2000\n"
      "DEFINITION  Test sequence one.\n"
      "ACCESSION   AB123456\n"
      "VERSION     AB123456.1  GI:1234\n"
      "KEYWORDS    .\n"
      "SOURCE      Escherichia coli\n"
      "  ORGANISM  Escherichia coli\n"
      "            Bacteria; Proteobacteria; Gammaproteobacteria.\n"
      "REFERENCE   1  (bases 1 to 20)\n"
      "  AUTHORS   Doe,J.\n"
      "  TITLE     Direct Submission\n"
      "FEATURES             Location/Qualifiers\n"
      "     source          1..20\n" +
      q + "/organism=\"E. coli\"\n" + q + "/strain=\"K12\"\n" + q + "/mol_type=\"genomic DNA\"\n" +
      "     gene            1..20\n" + q + "/gene=\"abc\"\n" + q + "/product=\"hypothetical\n" + q + "protein\"\n" +
      "ORIGIN      \n        1 gatcctccat atacaacggt\n//\n";
  Put(Dir + "one.gb", one);
  // Two records in one file; the second has only LOCUS, DEFINITION and ORIGIN.
  Put(Dir + "two.gb", one + "LOCUS       X2\nDEFINITION  Second.\nORIGIN\n        1 acgtacgtac gtacgt\n//\n");
  // A minimal record with CRLF line ends.
  Put(Dir + "crlf.gb", "LOCUS       C\r\nORIGIN\r\n        1 acgtn\r\n//\r\n");
}

void WriteIni(const std::string& Dir) {
  // Covers a negative integer, a '$' hex value, a float and a blank line between sections.
  Put(Dir + "plain.ini", "[Main]\nCaption=Hello\nTop=-12\nColor=$00FF00\nRatio=1.5\n\n[Other]\nFlag=1\n");
  // Has a BOM, a ';' comment, spaces around '=' and after the value, and keys repeated with
  // different case in [b]. [A] appears twice and holds a "0x" hex value; fuzz_ini checks that
  // lookups ignore case.
  Put(Dir + "crlf.ini", "\xEF\xBB\xBF; comment\r\n[A]\r\nk = v \r\n\r\n[b]\r\nK=dup\r\nk=second\r\n[A]\r\nx=0x7FFFFFFF\r\n");
  // This file is written by the engine itself, so its own output format is among the seeds.
  TIniFile ini(Dir + "written.ini");
  ini.WriteString("Paths", "Data", "/home/u/data/");
  ini.WriteInteger("Window", "Left", 100);
  ini.WriteBool("Window", "Maximized", true);
  ini.WriteFloat("Window", "Zoom", 1.25);
}

void WriteCsv(const std::string& Dir) {
  // The byte in front picks the separator: 0 ',', 1 ';', 2 tab.
  Put(Dir + "a", std::string(1, '\0') + "Name,Price,Note\r\nSanger run,12.50,\"with, comma\"\r\n\"q\"\"uote\",3,\"two\r\nlines\"\r\n");
  // Has empty fields and a line that is only a separator.
  Put(Dir + "b", std::string(1, '\1') + "a;b;c\nd;;f\n;\n");
  // The tab-separated rows have different field counts.
  Put(Dir + "c", std::string(1, '\2') + "x\ty\n1\t2\t3\t4\n");
}

void WriteGrid(const std::string& Dir) {
  Grid g;
  // SetCells takes the column first, while cells[r][c] is indexed by row first.
  g.SetColCount(3);
  g.SetRowCount(3);
  // Covers non-ASCII UTF-8, quotes, a CRLF inside a cell and an empty cell.
  const char* cells[3][3] = {{"Kind", "Name", "Count"}, {"Mut", "\xC3\x86r\xC3\xB8", "12"}, {"\"q\"", "line\r\nbreak", ""}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) g.SetCells(c, r, cells[r][c]);
  g.SetColWidths(0, 55);
  g.Tag1 = "t1";
  g.SaveToFile(Dir + "three.grid");
  Grid one;
  // A grid left at its defaults.
  one.SaveToFile(Dir + "empty.grid");
}

void WriteVectors(const std::string& Dir) {
  TVectorDetector d;
  // The third argument is the active flag. One entry is inactive and one holds the letter W.
  d.Add("M13 forward", "GTAAAACGACGGCCAGT", true);
  d.Add("Degenerated", "TCAGAATTACW", true);
  d.Add("off", "CCTTGGAAC", false);
  d.SaveToFile(Dir + "Primers.pDB");
  TVectorDetector one;
  one.Add("single", "ACGT", true);
  one.SaveToFile(Dir + "one.pDB");
}

}  // namespace

// Folder names are appended directly to Root, so Root must end with '/'.
void WriteTextSeeds(const std::string& Root) {
  WriteSequences(Root + "fasta/", Root + "multifasta/");
  WriteGenBank(Root + "genbank/");
  WriteIni(Root + "ini/");
  WriteCsv(Root + "csv/");
  WriteGrid(Root + "grid/");
  WriteVectors(Root + "vectors/");
}

}  // namespace seeds
