#pragma once
// The consensus caller: turns the cells of one alignment column into the contig's cell for that
// column, with a mismatch status (must the user look at it), a contig mutation kind and a short
// case code naming the rule that decided. The same column answers differently per alignment
// mode: plain assembly and the two same-organism modes give a full consensus, the
// different-organism modes give '.' wherever the samples agree.
#include <cstdint>
#include <string>
#include <vector>

#include "AsmJobAbstract.h"
#include "Buckets.h"
#include "SmplBrkAbstract.h"
#include "VantorLog.h"

class TConsensor {
public:
  TConsensor();
  TConsensor(const TConsensor&) = delete;
  TConsensor& operator=(const TConsensor&) = delete;

  // Empties the stored column; the array keeps its memory for the next one.
  void Clear();
  // Stores a copy of a cell of the column.
  void AddBase(const RCell& Cell);
  int InputCount() const { return FCount; }
  // The contig cell of the stored column. Letters other than '-' and the IUPAC letters are
  // programming errors.
  RCell Consens();

  // Over the counts of the last Consens: kinds of letters (A, C, G, T, other) present, and the
  // same with gap.
  int TotalDifBases() const;
  int TotalDifBasesG() const;
  // The letter of the last non-zero count of A, C, G, T, other ('+'), '?' when all are 0.
  char GlobalBase() const;

  // Checks the decision tables of the current Mode against a table file (a developer check):
  // each line holds up to eight inputs in characters 1..8 (a blank is no input; fixed quality
  // values 1, 10, 30, 90, 31, 31, 60, 0) and the expected base and case of every mode at fixed
  // places. Empty lines, lines of one blank and lines starting with '#' are skipped. The first
  // disagreement is shown to the user and gives false.
  bool SelfTest(const std::string& FileName = "TestMatrix.txt");

  std::string ResultCase;  // case code of the last call
  TAlignmentMode Mode = alAssembly;
  int QvThreshold = 25;
  int Column = -777;  // the matrix column being called, for the log
  // Columns that had to be decided without a rule of the tables are reported here; the owner
  // appends it to its own log.
  TRamLog Log;

private:
  // The column's terms, worked out once per call.
  struct TTerms;
  void ChangeAmbiguityQVs(int NewQV);
  void Work(TTerms& t) const;
  char First() const;
  char Best() const;
  char BestQV() const;
  char Voted() const;
  // The IUPAC code of the good letters; 0 when there is none.
  char Iupac() const;

  void Assembly(const TTerms& t, RCell& r);
  void MutSame1(TTerms& t, RCell& r);
  void MutSame2(TTerms& t, RCell& r);
  void MutDiff(TTerms& t, RCell& r);
  void MutDiff5(TTerms& t, RCell& r);
  // Sets the answer; an IUPAC answer (Base 0) without any good letter becomes 'N', no mutation.
  void Answer(RCell& r, const char* Case, char Base, TMismStat Status, TCtgMutation Mutation);

  // What the tables read of a cell, classified once when it is added.
  struct RInput {
    char Base;
    uint8_t QV;
    uint8_t Kind;   // bkA .. bkGap
    uint8_t Bits;   // A=1, C=2, G=4, T=8: the bases the letter stands for
    uint8_t Flags;  // see AsmConsensor.cpp
  };
  std::vector<RInput> InputStorage;  // the first FCount elements are the column
  int FCount = 0;
  TBigBucket Compacted{};
};
