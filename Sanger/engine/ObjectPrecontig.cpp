/*
 * Builds and grows a pre-contig sequence from samples' good bases. Define seeds Bases from one
 * sample, and each AddBrik call locally aligns a sample against the current Bases. The overhangs
 * left and right of the alignment are split into a kept head or tail and padding compared without
 * gaps. Every column of the joined strings is merged with MergeBases, and the result replaces
 * Bases only when the identity and overlap limits pass. FindOffset later places a sample in the
 * finished Bases to set its offset.
 */
#include "ObjectPrecontig.h"

#include <cstring>

#include "Alignments.h"
#include "SmplBrk.h"
#include "VantorAssert.h"

namespace {

char UpAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCased(std::string s) {
  for (char& c : s) c = UpAscii(c);
  return s;
}

// The zero check is needed because strchr also finds the terminating NUL, so '\0' would otherwise
// count as a letter.
bool IsIupacLetter(char c) { return c != 0 && std::strchr("ABCDGHKMNRSTVWY", UpAscii(c)) != nullptr; }
bool IsGapCode(char c) { return c == '-' || c == '_'; }

// 1-based, inclusive; an empty range for To < From.
std::string Range(const std::string& s, int From, int To) {
  if (To < From) return {};
  return s.substr(static_cast<size_t>(From) - 1, static_cast<size_t>(To - From + 1));
}

}  // namespace

char TPrecObj::MergeBases(char P, char S) {
  // Equal letters, case ignored, keep P as it is, so '$' against '$' stays '$' and '-' against '-'
  // stays '-'.
  if (UpAscii(P) == UpAscii(S)) return P;
  VASSERT_MSG(P == '$' || IsGapCode(P) || IsIupacLetter(P), std::string("MergeBases - invalid letter: ") + P);
  VASSERT_MSG(S == '$' || IsGapCode(S) || IsIupacLetter(S), std::string("MergeBases - invalid letter: ") + S);
  const bool pLetter = P == '$' || IsIupacLetter(P);
  const bool sLetter = S == '$' || IsIupacLetter(S);
  if (pLetter && sLetter) return '$';
  if ((IsIupacLetter(P) && IsGapCode(S)) || (IsGapCode(P) && IsIupacLetter(S))) return '_';
  if (IsGapCode(P) && IsGapCode(S)) return '_';
  if ((P == '$' && S == '_') || (P == '_' && S == '$')) return '_';
  // For example '$' against '-' reaches here, whereas '$' against '_' gives '_' on the line above.
  return 'N';  // a '$' against a new gap
}

void TPrecObj::Define(TBrikObj& Sample) {
  ParentName = Sample.ScreenName();
  Sample.Assembled = true;
  Bases = UpperCased(Sample.GoodBases());
}

bool TPrecObj::AddBrik(TBrikObj& Sample, bool ReverseIt) {
  const std::string S = UpperCased(ReverseIt ? Sample.GoodBasesRC() : Sample.GoodBases());
  const std::string P = Bases;
  if (S.empty() || P.empty()) return false;

  std::string aP = UpperCased(P), aS = S;
  int startP = 0, startS = 0, endP = 0, endS = 0;
  // LocalAlign rewrites aP and aS in place into the gapped aligned strings and reports the 1-based
  // start and end of each alignment.
  if (!LocalAlign(aP, aS, Scores, startP, startS, endP, endS)) return false;  // out of memory: no merge

  // Left of the alignment: the longer overhang becomes the head, the rest of both left ends is
  // compared without gaps.
  std::string head, lP, lS;
  if (startP > 1 && startS == 1) {
    head = Range(P, 1, startP - 1);
  } else if (startP == 1 && startS > 1) {
    head = Range(S, 1, startS - 1);
  } else if (startP > 1 && startS > 1) {
    // Example: startP=5 and startS=2 give d=3, so head=P[1..3], and the single letters P[4] and
    // S[1] are compared.
    if (startS < startP) {
      const int d = startP - startS;
      head = Range(P, 1, d);
      lP = Range(P, d + 1, startP - 1);
      lS = Range(S, 1, startS - 1);
    } else {
      const int d = startS - startP;
      head = Range(S, 1, d);
      lP = Range(P, 1, startP - 1);
      lS = Range(S, d + 1, startS - 1);
    }
  }

  // Right of the alignment, the same way.
  const int lenP = static_cast<int>(P.size()), lenS = static_cast<int>(S.size());
  const int rP = lenP - endP, rS = lenS - endS;
  std::string tail, rtP, rtS;
  if (rP > 0 && rS == 0) {
    tail = Range(P, endP + 1, lenP);
  } else if (rP == 0 && rS > 0) {
    tail = Range(S, endS + 1, lenS);
  } else if (rP > 0 && rS > 0) {
    // Example: lenP=20, endP=15, lenS=10 and endS=8 give rP=5 and rS=2, so P[16..17] is compared
    // with S[9..10] and P[18..20] becomes the tail.
    if (rS < rP) {
      rtP = Range(P, endP + 1, endP + rS);
      rtS = Range(S, endS + 1, lenS);
      tail = Range(P, endP + rS + 1, lenP);
    } else {
      rtP = Range(P, endP + 1, lenP);
      rtS = Range(S, endS + 1, endS + rP);
      tail = Range(S, endS + rP + 1, lenS);
    }
  }

  const std::string X = lP + aP + rtP;
  const std::string Y = lS + aS + rtS;
  VASSERT_MSG(X.size() == Y.size(), "B. Internal check failure. Please report this error. " +
                                        std::to_string(X.size()) + " " + std::to_string(Y.size()));
  const long long L = static_cast<long long>(X.size());
  if (L == 0) return false;

  std::string M(X.size(), ' ');
  long long c = 0;
  for (size_t k = 0; k < X.size(); ++k) {
    M[k] = MergeBases(X[k], Y[k]);
    // Counts the columns where the two reads disagree. '-' against '-' returns '-' and is not
    // counted.
    if (M[k] == '$' || M[k] == '_') ++c;
  }
  // Identity (L - c) x 100 / L against IdentProc, decided in integers so that an identity of
  // exactly IdentProc is never lost to rounding.
  if ((L - c) * 100 < static_cast<long long>(AsmblParam.IdentProc) * L || L < AsmblParam.MinOverlap) return false;

  // The head and tail are taken unmerged from whichever read overhangs.
  Bases = head + M + tail;
  // The sample is reversed only after every check passes, so a refused merge leaves it as it was.
  if (ReverseIt) Sample.Reverse();
  Sample.Assembled = true;
  return true;
}

bool TPrecObj::FindOffset(TBrikObj& Sample) {
  std::string G = UpperCased(Sample.GoodBases());
  if (G.empty() || Bases.empty()) return false;
  // SubStringAlign returns the 0-based pre-contig position of the read and writes '^' into G where
  // the pre-contig has extra letters.
  const int r = SubStringAlign(Bases, G);
  if (r < 0) return false;
  const int goodStart = Sample.GoodQVStart();
  Sample.ReinsertGoodBases(G);
  // Example: r=2 and a good start of 5 give an offset of -2.
  Sample.SetAsmOffset(r - goodStart + 1);
  return true;
}
