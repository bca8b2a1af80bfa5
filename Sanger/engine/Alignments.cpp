#include "Alignments.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "VantorAssert.h"
#include "cIO.h"

namespace {

std::atomic<size_t> gTracebackLimit{0};

// One traceback byte a cell. In LocalAlign a zero byte also marks a cell whose score is 0,
// which is where the traceback stops, so no score matrix has to be kept.
enum TStep : uint8_t { stStop = 0, stDiag = 1, stUp = 2, stLeft = 3 };

void ReportNoMemory(const char* Tag, unsigned long long Bytes) {
  vantor::ShowUserMessage(vantor::TMsgKind::mkError,
                          std::string(Tag) + " There is not sufficient memory to complete this task. Memory required: " +
                              std::to_string(Bytes / 1024) + " KBytes");
}

// Traceback of Rows x Cols bytes, or nullptr after telling the user that memory ran out.
// ScoreBytes is the score rows' share, reported with it.
std::unique_ptr<uint8_t[]> AllocTraceback(size_t Rows, size_t Cols, size_t ScoreBytes, const char* Tag) {
  const size_t limit = gTracebackLimit.load();
  const bool overflow = Cols != 0 && Rows > SIZE_MAX / Cols;
  const size_t cells = overflow ? SIZE_MAX : Rows * Cols;
  std::unique_ptr<uint8_t[]> buf;
  if (!overflow && (limit == 0 || cells <= limit)) {
    try {
      buf = std::make_unique_for_overwrite<uint8_t[]>(cells == 0 ? 1 : cells);
    } catch (const std::bad_alloc&) {
    }
  }
  if (!buf) ReportNoMemory(Tag, overflow ? ~0ull : static_cast<unsigned long long>(cells) + ScoreBytes);
  return buf;
}

// The score rows of a linear-gap matrix, two at a time. Columns follow the letters of Cols,
// element 0 of a row being the boundary column (score 0). A row is made in passes, so that
// only the left-step chain runs letter by letter; the other passes have no dependency between
// columns and are vectorized by the compiler.
class TRowScores {
public:
  TRowScores(const std::string& Cols, int32_t Match, int32_t Mismatch, int32_t Gap, bool Floor)
      : FLetters(Cols.begin(), Cols.end()), FRows(2 * (Cols.size() + 1), 0), FN(Cols.size()), FMatch(Match),
        FMismatch(Mismatch), FGap(Gap), FFloor(Floor),
        // The running-maximum form of the left steps needs N x |Gap| well inside 32 bits.
        FSkewed(static_cast<int64_t>(Cols.size() + 1) * std::abs(static_cast<int64_t>(Gap)) < (int64_t{1} << 29)) {
    FPrev = FRows.data();
    FCur = FPrev + FN + 1;
  }

  // Fills Cur from Prev for the row letter B; Prev stays as it was.
  void NextRow(int32_t B) {
    if (FFloor)
      DiagOrUp<true>(FPrev, FCur, FLetters.data(), B);
    else
      DiagOrUp<false>(FPrev, FCur, FLetters.data(), B);
    LeftSteps();
  }
  void Swap() { std::swap(FPrev, FCur); }

  const int32_t* Prev() const { return FPrev; }
  const int32_t* Cur() const { return FCur; }
  const int32_t* Letters() const { return FLetters.data(); }
  size_t Count() const { return FN; }
  size_t Bytes() const { return (FLetters.size() + FRows.size()) * sizeof(int32_t); }

private:
  template <bool Floor>
  void DiagOrUp(const int32_t* __restrict prev, int32_t* __restrict cur, const int32_t* __restrict a, int32_t b) const {
    const int32_t match = FMatch, mismatch = FMismatch, gap = FGap;
    for (size_t x = 0; x < FN; ++x) {
      const int32_t diag = prev[x] + (a[x] == b ? match : mismatch);
      const int32_t best = std::max(diag, prev[x + 1] + gap);
      cur[x + 1] = Floor ? std::max(best, 0) : best;
    }
  }

  void LeftSteps() {
    int32_t* cur = FCur;
    const int32_t gap = FGap;
    if (FSkewed) {
      // H[x] = max(D[x], H[x-1] + gap) is, with F[x] = H[x] - x * gap, the running maximum
      // F[x] = max(D[x] - x * gap, F[x-1]): one operation a letter on the chain instead of three.
      int32_t f = 0, shift = gap;
      for (size_t x = 1; x <= FN; ++x, shift += gap) {
        f = std::max(f, cur[x] - shift);
        cur[x] = f + shift;
      }
    } else {
      int32_t h = 0;
      for (size_t x = 1; x <= FN; ++x) {
        h = std::max(cur[x], h + gap);
        cur[x] = h;
      }
    }
  }

  std::vector<int32_t> FLetters, FRows;
  int32_t* FPrev;
  int32_t* FCur;
  size_t FN;
  int32_t FMatch, FMismatch, FGap;
  bool FFloor, FSkewed;
};

// The steps of a LocalAlign row: ties go to the diagonal, then to the step from above.
void LocalSteps(const int32_t* __restrict prev, const int32_t* __restrict cur, const int32_t* __restrict a,
                int32_t b, int32_t match, int32_t mismatch, int32_t gap, uint8_t* __restrict t, size_t n) {
  for (size_t x = 0; x < n; ++x) {
    const int32_t diag = prev[x] + (a[x] == b ? match : mismatch);
    const int32_t up = prev[x + 1] + gap;
    const int32_t lf = cur[x] + gap;
    const int32_t gapStep = up >= lf ? stUp : stLeft;
    const int32_t step = (diag >= up && diag >= lf) ? int32_t(stDiag) : gapStep;
    t[x] = static_cast<uint8_t>(cur[x + 1] >= 1 ? step : int32_t(stStop));
  }
}

// The steps of a SubStringAlign row (rows: pre-contig, columns: read): ties go to the
// diagonal, then to the step from the left.
void PlaceSteps(const int32_t* __restrict prev, const int32_t* __restrict cur, const int32_t* __restrict s,
                int32_t c, uint8_t* __restrict t, size_t n) {
  for (size_t x = 0; x < n; ++x) {
    const int32_t diag = prev[x] + (s[x] == c ? 1 : -1);
    const int32_t lf = cur[x] - 2;
    const int32_t up = prev[x + 1] - 2;
    const int32_t gapStep = lf >= up ? stLeft : stUp;
    t[x] = static_cast<uint8_t>((diag >= lf && diag >= up) ? int32_t(stDiag) : gapStep);
  }
}

}  // namespace

namespace alignments_detail {
size_t SetTracebackLimit(size_t Bytes) { return gTracebackLimit.exchange(Bytes); }
}  // namespace alignments_detail

bool LocalAlign(std::string& A, std::string& B, const REngScor& Scores, int& StartA, int& StartB,
                int& EndA, int& EndB) {
  StartA = StartB = EndA = EndB = 0;
  const size_t na = A.size(), nb = B.size();
  const int32_t match = Scores.Match, mismatch = Scores.NonMatch, gap = Scores.GapOpen;

  std::unique_ptr<TRowScores> rows;
  try {
    rows = std::make_unique<TRowScores>(A, match, mismatch, gap, true);
  } catch (const std::bad_alloc&) {
    ReportNoMemory("[1]", (3ull * na + 2) * sizeof(int32_t));
    return false;
  }
  auto trace = AllocTraceback(nb, na, rows->Bytes(), "[1]");
  if (!trace) return false;

  int32_t best = 0;
  // With no positive cell the last cell visited is the best one.
  size_t bestX = na, bestY = nb;
  for (size_t y = 0; y < nb; ++y) {
    const int32_t b = B[y];
    rows->NextRow(b);
    const int32_t* cur = rows->Cur();
    LocalSteps(rows->Prev(), cur, rows->Letters(), b, match, mismatch, gap, trace.get() + y * na, na);
    // Best cell of the row, ties to the highest column; later rows win ties too.
    int32_t rowBest = 0;
    for (size_t x = 1; x <= na; ++x) rowBest = std::max(rowBest, cur[x]);
    if (na != 0 && rowBest >= best) {
      size_t x = na;
      while (cur[x] != rowBest) --x;
      best = rowBest;
      bestX = x;
      bestY = y + 1;
    }
    rows->Swap();
  }

  std::string outA, outB;
  size_t x = bestX, y = bestY;
  while (x >= 1 && y >= 1) {
    const uint8_t step = trace[(y - 1) * na + (x - 1)];
    if (step == stStop) break;
    if (step == stDiag) {
      outA += A[x - 1];
      outB += B[y - 1];
      --x;
      --y;
    } else if (step == stLeft) {
      outA += A[x - 1];
      outB += '-';
      --x;
    } else {
      outA += '-';
      outB += B[y - 1];
      --y;
    }
  }
  VASSERT_MSG(outA.size() == outB.size(), "A. Internal check failure. Please report this error. " +
                                              std::to_string(outA.size()) + " " + std::to_string(outB.size()));
  std::reverse(outA.begin(), outA.end());
  std::reverse(outB.begin(), outB.end());
  A = std::move(outA);
  B = std::move(outB);
  StartA = static_cast<int>(x + 1);
  StartB = static_cast<int>(y + 1);
  EndA = static_cast<int>(bestX);
  EndB = static_cast<int>(bestY);
  return true;
}

bool CheckOverlapIdent(const std::string& A, const std::string& B, const REngScor& Scores,
                       float& Identity, const REngAsm& Asm) {
  Identity = 0;
  VASSERT_MSG(!A.empty(), "Sample1 is empty.");
  VASSERT_MSG(!B.empty(), "Sample2 is empty.");
  std::string alA = A, alB = B;
  int startA, startB, endA, endB;
  if (!LocalAlign(alA, alB, Scores, startA, startB, endA, endB)) return false;

  std::string cmpA, cmpB;
  if (startA > 1 && startB > 1) {
    const int k = std::min(startA, startB) - 1;
    cmpA = A.substr(static_cast<size_t>(startA - 1 - k), static_cast<size_t>(k));
    cmpB = B.substr(static_cast<size_t>(startB - 1 - k), static_cast<size_t>(k));
  }
  cmpA += alA;
  cmpB += alB;
  const int rA = static_cast<int>(A.size()) - endA;
  const int rB = static_cast<int>(B.size()) - endB;
  if (rA > 0 && rB > 0) {
    const int k = std::min(rA, rB);
    cmpA += A.substr(static_cast<size_t>(endA), static_cast<size_t>(k));
    cmpB += B.substr(static_cast<size_t>(endB), static_cast<size_t>(k));
  }
  VASSERT_MSG(cmpA.size() == cmpB.size(), "[Error] Overlap check error. " + std::to_string(cmpA.size()) + "<>" +
                                              std::to_string(cmpB.size()));
  const size_t len = cmpA.size();
  if (len == 0) return false;
  size_t diffs = 0;
  for (size_t i = 0; i < len; ++i)
    if (!SameBase(cmpA[i], cmpB[i])) ++diffs;
  const long long same = static_cast<long long>(len - diffs);
  Identity = static_cast<float>(same * 100) / static_cast<float>(len);
  // Decided in integers so that an identity of exactly IdentProc is never lost to rounding.
  return same * 100 >= static_cast<long long>(Asm.IdentProc) * static_cast<long long>(len) &&
         static_cast<long long>(len) >= Asm.MinOverlap;
}

bool CheckOverlap(const std::string& A, const std::string& B, const REngScor& Scores, const REngAsm& Asm) {
  float identity;
  return CheckOverlapIdent(A, B, Scores, identity, Asm);
}

int SubStringAlign(const std::string& Precontig, std::string& Sub, int* BestScore) {
  if (BestScore) *BestScore = 0;
  VASSERT_MSG(!Precontig.empty(), "PreContig is empty.");
  VASSERT_MSG(!Sub.empty(), "SubSecv is empty.");
  std::string p = Precontig, s = Sub;
  p.erase(std::remove(p.begin(), p.end(), ' '), p.end());
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  VASSERT_MSG(p.size() >= s.size(),
              "[Error]\r\nPlace: Algorithms.SubStringAlign function\r\nMsg: substring is bigger than Precontig");
  const size_t np = p.size(), ns = s.size();

  std::unique_ptr<TRowScores> rows;
  std::vector<int32_t> lastCol;
  try {
    rows = std::make_unique<TRowScores>(s, 1, -1, -2, false);
    lastCol.assign(np + 1, 0);
  } catch (const std::bad_alloc&) {
    ReportNoMemory("[2]", (3ull * ns + np + 3) * sizeof(int32_t));
    return -1;
  }
  auto trace = AllocTraceback(np, ns, rows->Bytes() + lastCol.size() * sizeof(int32_t), "[2]");
  if (!trace) return -1;

  // Row 0 is the pre-contig's leading '-': free for read letters, so it stays 0 everywhere;
  // column 0 stays 0 in every row, so the read may start anywhere.
  for (size_t y = 0; y < np; ++y) {
    const int32_t c = p[y];
    rows->NextRow(c);
    PlaceSteps(rows->Prev(), rows->Cur(), rows->Letters(), c, trace.get() + y * ns, ns);
    lastCol[y + 1] = rows->Cur()[ns];
    rows->Swap();
  }

  // The first row with the highest score in the last column.
  size_t endRow = 0;
  int32_t best = lastCol[0];
  for (size_t r = 1; r <= np; ++r)
    if (lastCol[r] > best) {
      best = lastCol[r];
      endRow = r;
    }

  std::string out;
  size_t y = endRow, x = ns;
  while (x >= 1) {
    const uint8_t step = y == 0 ? uint8_t(stLeft) : trace[(y - 1) * ns + (x - 1)];
    if (step == stUp) {
      out += '^';
      --y;
    } else {
      out += s[x - 1];
      --x;
      if (step == stDiag) --y;
    }
  }
  std::reverse(out.begin(), out.end());
  Sub = std::move(out);
  if (BestScore) *BestScore = best;
  return static_cast<int>(y);
}
