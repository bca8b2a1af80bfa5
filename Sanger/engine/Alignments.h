#pragma once
// Pairwise alignment of reads: a local alignment with the job's scores, the overlap test that
// decides whether two reads are neighbours, and the placing of a read inside the pre-contig.
// Plain routines without state. Inputs are 8-bit strings of upper-case IUPAC letters.
//
// Scores are 32-bit (16-bit cells overflow past ~3,300 equal letters) and only two score rows
// are kept; the traceback takes two bits a cell, and a large one is worked out again by blocks
// from a few kept score rows instead of being held whole. Where the processor has AVX2 a row is
// worked eight cells at a time, with the same scores and the same tie rules. When the memory
// cannot be had, the user is told through the user notifier (cIO.h) and the routine returns a
// failure result.
#include <cstddef>
#include <string>

#include "VantorDNA.h"

// Local alignment (floor at zero) of A against B. On success A and B are replaced by their
// aligned forms (same length, '-' for gaps); StartA/StartB are the 1-based positions of the
// first aligned letters and EndA/EndB those of the last. Among equal best cells the one visited
// last wins (highest row of B, then highest column of A). When nothing aligns the aligned
// strings are empty, the ends are the lengths and the starts the lengths + 1.
// Returns false, leaving A and B untouched and every position 0, when out of memory.
bool LocalAlign(std::string& A, std::string& B, const REngScor& Scores, int& StartA, int& StartB,
                int& EndA, int& EndB);

// True when the local alignment of A and B, extended without gaps over the ends that both still
// have, reaches Asm.IdentProc percent identity (case ignored) over at least Asm.MinOverlap
// columns. Identity is that percentage (0 when nothing was compared or out of memory; an
// out-of-memory result is "no overlap").
bool CheckOverlapIdent(const std::string& A, const std::string& B, const REngScor& Scores,
                       float& Identity, const REngAsm& Asm);
bool CheckOverlap(const std::string& A, const std::string& B, const REngScor& Scores, const REngAsm& Asm);

// Places Sub inside Precontig: global in Sub, free at both ends of the pre-contig and free for
// letters of Sub before the pre-contig starts; match +1, mismatch -1, gap -2. Blanks are
// removed from both. Sub is rewritten as aligned: its letters in order with '^' where it lacks
// a letter that the pre-contig has. Returns the 0-based position in the pre-contig of Sub's
// first letter, or -1 when out of memory. BestScore, when given, receives the alignment's score.
int SubStringAlign(const std::string& Precontig, std::string& Sub, int* BestScore = nullptr);

namespace alignments_detail {
// Largest traceback, in bytes, the aligners may allocate (0: only the system's limit). Lets the
// tests take the out-of-memory path; returns the previous limit.
size_t SetTracebackLimit(size_t Bytes);
// Whether the aligners may use the processor's vector unit (when it has one), so the tests can
// hold both ways against each other; returns the previous setting.
bool UseVectorKernels(bool Use);
// Largest traceback, in bytes, kept whole; a larger one keeps every few score rows and works
// out the steps a block of rows at a time as the traceback needs them. Returns the previous.
size_t SetWholeTracebackLimit(size_t Bytes);
}  // namespace alignments_detail
