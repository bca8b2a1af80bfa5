/*
 * Finds the first active detector entry whose sequence overlaps the same-length piece of the read
 * starting at ClipLeft, and returns that entry's length. CheckOverlap judges each overlap with the
 * default scores and fixed limits.
 */
#include "VectorMID.h"

#include "Alignments.h"
#include "VantorDNA.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

}  // namespace

int SequenceDetectMID(const TVectorDetector& Detector, const std::string& Sequence, int ClipLeft) {
  REngScor scores;
  InitEngScor(scores);
  const REngAsm limits{10, 80, 0};
  // A ClipLeft of 1 or less starts at the first letter.
  const size_t from = ClipLeft > 1 ? static_cast<size_t>(ClipLeft) - 1 : 0;
  for (int i = 0; i < Detector.Count(); ++i) {
    if (!Detector.ItemIsActive(i)) continue;
    const std::string entry = Detector.GetValue(i);
    // Near the read's end the piece can be shorter than the entry.
    const std::string piece = from < Sequence.size() ? Sequence.substr(from, entry.size()) : std::string();
    if (piece.empty() || entry.empty()) continue;  // nothing to align
    if (CheckOverlap(Upper(piece), Upper(entry), scores, limits)) return static_cast<int>(entry.size());
  }
  return 0;
}
