#pragma once
// The pre-contig: a working sequence the assembly driver grows from the good part of a seed
// sample by merging every neighbour that aligns well enough, and into which every sample is
// finally placed to get its assembly offset and the gaps it needs. Where two reads disagree the
// pre-contig holds merge codes: '$' (two different letters met), '_' (a letter met a gap) and
// 'N' (a '$' met a new gap). It lives for one run of the driver and owns nothing.
#include <string>

#include "VantorDNA.h"

class TBrikObj;

class TPrecObj {
public:
  std::string ParentName;  // screen name of the seed sample
  REngScor Scores{};       // copied from the job before use
  REngAsm AsmblParam{};    // IdentProc and MinOverlap decide whether a sample is merged
  std::string Bases;       // the pre-contig

  // Starts the pre-contig from the seed's good bases; the seed counts as assembled.
  void Define(TBrikObj& Sample);
  int PrecontigLength() const { return static_cast<int>(Bases.size()); }

  // Merges the sample's good part (its reverse complement when ReverseIt) into the pre-contig
  // when the overlap reaches IdentProc percent over at least MinOverlap columns. On success a
  // ReverseIt sample is itself reverse-complemented and marked assembled. A refused merge (or
  // an alignment that could not be computed) changes nothing and returns false.
  bool AddBrik(TBrikObj& Sample, bool ReverseIt);

  // Places the sample's good part in the pre-contig: gap cells where the pre-contig has letters
  // the sample lacks, and AsmOffset so that the first good base lands on its matrix column.
  // False, the sample unchanged, when no placement could be computed.
  bool FindOffset(TBrikObj& Sample);

  // The merge code of a pre-contig letter P and a sample letter S at one aligned position.
  // Letters other than '$', '-', '_' and the IUPAC letters are programming errors.
  static char MergeBases(char P, char S);
};
