#include "Alignments.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "VantorAssert.h"
#include "VantorNotify.h"

namespace {

std::atomic<size_t> gTracebackLimit{0};

// One traceback byte a cell. In LocalAlign a zero byte also marks a cell whose score is 0,
// which is where the traceback stops, so no score matrix has to be kept.
enum TStep : uint8_t { stStop = 0, stDiag = 1, stUp = 2, stLeft = 3 };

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
  if (!buf) {
    const unsigned long long need = overflow ? ~0ull : static_cast<unsigned long long>(cells) + ScoreBytes;
    vantor::NotifyError(std::string(Tag) + " There is not sufficient memory to complete this task. Memory required: " +
                        std::to_string(need / 1024) + " KBytes");
  }
  return buf;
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

  std::vector<int32_t> rows;
  try {
    rows.assign(2 * (na + 1), 0);
  } catch (const std::bad_alloc&) {
    vantor::NotifyError("[1] There is not sufficient memory to complete this task.");
    return false;
  }
  auto trace = AllocTraceback(nb, na, rows.size() * sizeof(int32_t), "[1]");
  if (!trace) return false;

  int32_t* prev = rows.data();
  int32_t* cur = prev + na + 1;
  const char* a = A.data();
  int32_t best = 0;
  // With no positive cell the last cell visited is the best one.
  size_t bestX = na, bestY = nb;
  for (size_t y = 0; y < nb; ++y) {
    const char b = B[y];
    uint8_t* t = trace.get() + y * na;
    int32_t rowBest = -1;
    size_t rowX = 0;
    int32_t left = 0;  // cur[x], carried in a register
    for (size_t x = 0; x < na; ++x) {
      const int32_t diag = prev[x] + (a[x] == b ? match : mismatch);
      const int32_t up = prev[x + 1] + gap;
      const int32_t lf = left + gap;
      int32_t h;
      uint8_t step;
      if (diag >= up && diag >= lf) {
        h = diag;
        step = stDiag;
      } else if (up >= lf) {
        h = up;
        step = stUp;
      } else {
        h = lf;
        step = stLeft;
      }
      if (h < 1) {
        h = 0;
        step = stStop;
      }
      t[x] = step;
      cur[x + 1] = h;
      left = h;
      // Ties go to the cell visited last.
      if (h >= rowBest) {
        rowBest = h;
        rowX = x;
      }
    }
    if (na != 0 && rowBest >= best) {
      best = rowBest;
      bestX = rowX + 1;
      bestY = y + 1;
    }
    std::swap(prev, cur);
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

  std::vector<int32_t> rows, lastCol;
  try {
    rows.assign(2 * (ns + 1), 0);
    lastCol.assign(np + 1, 0);
  } catch (const std::bad_alloc&) {
    vantor::NotifyError("[2] There is not sufficient memory to complete this task.");
    return -1;
  }
  auto trace = AllocTraceback(np, ns, (rows.size() + lastCol.size()) * sizeof(int32_t), "[2]");
  if (!trace) return -1;

  // Row 0 is the pre-contig's leading '-': free for read letters, so it stays 0 everywhere.
  int32_t* prev = rows.data();
  int32_t* cur = prev + ns + 1;
  lastCol[0] = 0;
  for (size_t y = 0; y < np; ++y) {
    const char c = p[y];
    uint8_t* t = trace.get() + y * ns;
    int32_t left = 0;  // column of the read's leading '-': the read may start anywhere
    cur[0] = 0;
    for (size_t x = 0; x < ns; ++x) {
      const int32_t diag = prev[x] + (s[x] == c ? 1 : -1);
      const int32_t lf = left - 2;
      const int32_t up = prev[x + 1] - 2;
      int32_t h;
      uint8_t step;
      if (diag >= lf && diag >= up) {
        h = diag;
        step = stDiag;
      } else if (lf >= up) {
        h = lf;
        step = stLeft;
      } else {
        h = up;
        step = stUp;
      }
      t[x] = step;
      cur[x + 1] = h;
      left = h;
    }
    lastCol[y + 1] = cur[ns];
    std::swap(prev, cur);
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
