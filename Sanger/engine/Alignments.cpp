#include "Alignments.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "VantorAssert.h"
#include "cIO.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ALIGNMENTS_AVX2 1
#endif

namespace {

std::atomic<size_t> gTracebackLimit{0};
std::atomic<bool> gVectorKernels{true};
// Tracebacks larger than this are not kept whole (see TTraceback).
std::atomic<size_t> gWholeTraceback{size_t{16} << 20};

// A traceback step in two bits: the low bit is set when the step takes a column letter
// (diagonal, left), the high bit when it is not diagonal (up, left). In LocalAlign the code 0
// also marks a cell whose score is 0, which is where the traceback stops, so no score matrix
// has to be kept.
enum TStep : uint8_t { stStop = 0, stDiag = 1, stUp = 2, stLeft = 3 };

void ReportNoMemory(const char* Tag, unsigned long long Bytes) {
  vantor::ShowUserMessage(vantor::TMsgKind::mkError,
                          std::string(Tag) + " There is not sufficient memory to complete this task. Memory required: " +
                              std::to_string(Bytes / 1024) + " KBytes");
}

// The steps of a row, a byte a cell (codes of TStep). Local: ties go to the diagonal, then to
// the step from above, and a cell below 1 stops. Otherwise (the placing of a read): ties go to
// the diagonal, then to the step from the left. Branch-free, so the compiler vectorizes it.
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

// Step bytes (whole groups of eight) into the two bit planes: the multiplication gathers bit 0
// of each of eight bytes into one byte, first byte lowest.
void PackSteps(const uint8_t* Codes, uint8_t* Low, uint8_t* High, size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kGather = 0x0102040810204080ull;
  for (size_t k = 0; k < (n + 7) / 8; ++k) {
    uint64_t w;
    std::memcpy(&w, Codes + 8 * k, 8);
    Low[k] = static_cast<uint8_t>(((w & kOnes) * kGather) >> 56);
    High[k] = static_cast<uint8_t>((((w >> 1) & kOnes) * kGather) >> 56);
  }
}

#ifdef ALIGNMENTS_AVX2
// One row in a single pass, eight cells a step: scores, left steps and, with Steps, the step
// bits; for Local it returns the row's largest score. Sub holds the letter scores of the row
// (match or mismatch for each column). The left steps are the running maximum F of the scalar
// form: a prefix maximum inside the eight lanes plus the carry of the lanes before. A cell's
// score is the largest of its candidates, so the step rules become equalities with it: the
// diagonal wins when it equals the cell; the step from above when it does (Local); the step
// from the left attains the cell exactly when F did not grow there.
template <bool Local, bool Steps>
__attribute__((target("avx2"))) int32_t RowAvx2(const int32_t* __restrict prev, int32_t* __restrict cur,
                                               const int32_t* __restrict sub, int32_t gap, uint8_t* __restrict lo,
                                               uint8_t* __restrict hi, size_t n) {
  const __m256i vGap = _mm256_set1_epi32(gap), zero = _mm256_setzero_si256(), groupSkew = _mm256_set1_epi32(8 * gap);
  // Lane i takes lane i - k (lane 0 where there is none: it belongs to every prefix).
  const __m256i by1 = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6), by2 = _mm256_setr_epi32(0, 0, 0, 1, 2, 3, 4, 5),
                by4 = _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 2, 3), last = _mm256_set1_epi32(7),
                rotate = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  __m256i skew = _mm256_mullo_epi32(_mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8), vGap);  // x * gap
  __m256i carry = zero;  // F of the column before the group, in every lane; column 0 holds 0
  __m256i rowMax = zero;
  const size_t groups = n / 8 + (n % 8 != 0);
  for (size_t k = 0; k < groups; ++k) {
    const size_t x = 8 * k;
    const __m256i diag = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(prev + x)),
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sub + x)));
    const __m256i up = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(prev + x + 1)), vGap);
    __m256i e = _mm256_max_epi32(diag, up);
    if constexpr (Local) e = _mm256_max_epi32(e, zero);
    __m256i f = _mm256_sub_epi32(e, skew);
    f = _mm256_max_epi32(f, _mm256_permutevar8x32_epi32(f, by1));
    f = _mm256_max_epi32(f, _mm256_permutevar8x32_epi32(f, by2));
    f = _mm256_max_epi32(f, _mm256_permutevar8x32_epi32(f, by4));
    f = _mm256_max_epi32(f, carry);
    const __m256i h = _mm256_add_epi32(f, skew);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cur + x + 1), h);
    skew = _mm256_add_epi32(skew, groupSkew);
    if constexpr (Steps) {
      const __m256i isDiag = _mm256_cmpeq_epi32(diag, h);
      unsigned l, hb;
      if constexpr (Local) {
        const __m256i live = _mm256_cmpgt_epi32(h, zero);
        const __m256i upStep = _mm256_andnot_si256(isDiag, _mm256_cmpeq_epi32(up, h));
        l = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(upStep, live))));
        hb = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(isDiag, live))));
      } else {
        const __m256i fBefore = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(f, rotate), carry, 0x01);
        const __m256i isLeft = _mm256_cmpeq_epi32(fBefore, f);
        l = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(isDiag, isLeft))));
        hb = ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(isDiag))) & 0xFFu;
      }
      lo[k] = static_cast<uint8_t>(l);
      hi[k] = static_cast<uint8_t>(hb);
    }
    carry = _mm256_permutevar8x32_epi32(f, last);
    if constexpr (Local) {
      if (x + 8 <= n) {
        rowMax = _mm256_max_epi32(rowMax, h);
      } else {
        // The lanes past the row's end hold no cells.
        const __m256i valid = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(n - x)),
                                                 _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        rowMax = _mm256_max_epi32(rowMax, _mm256_and_si256(h, valid));
      }
    }
  }
  if constexpr (!Local) return 0;
  __m128i m = _mm_max_epi32(_mm256_castsi256_si128(rowMax), _mm256_extracti128_si256(rowMax, 1));
  m = _mm_max_epi32(m, _mm_shuffle_epi32(m, 0x4E));
  m = _mm_max_epi32(m, _mm_shuffle_epi32(m, 0xB1));
  return _mm_cvtsi128_si32(m);
}

// The highest x in 1 .. n with Row[x] == Value, which must be there.
__attribute__((target("avx2"))) size_t LastEqualAvx2(const int32_t* Row, size_t n, int32_t Value) {
  const __m256i v = _mm256_set1_epi32(Value);
  size_t x = n;
  for (; x >= 8; x -= 8) {
    const __m256i eq = _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + x - 7)), v);
    const unsigned m = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(eq)));
    if (m != 0) return x - 7 + static_cast<size_t>(31 - __builtin_clz(m));
  }
  while (Row[x] != Value) --x;
  return x;
}

bool HaveAvx2() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return have;
}
#endif

// The score rows of a linear-gap matrix, two at a time, and the steps of each row. Columns
// follow the letters of Cols, element 0 of a row being the boundary column (score 0). Local
// floors every score at 0; otherwise (the placing of a read) the scores run free.
class TRowAligner {
public:
  TRowAligner(const std::string& Cols, int32_t Match, int32_t Mismatch, int32_t Gap, bool Local)
      : FN(Cols.size()), FPadded((Cols.size() + 7) / 8 * 8), FMatch(Match), FMismatch(Mismatch), FGap(Gap),
        FLocal(Local),
        // The running-maximum form of the left steps needs N x |Gap| well inside 32 bits.
        FSkewed(static_cast<int64_t>(FPadded + 1) * std::abs(static_cast<int64_t>(Gap)) < (int64_t{1} << 29)) {
    // Padding letters match no letter; padding cells never reach the row's own cells.
    FLetters.assign(FPadded, INT32_MIN);
    std::copy(Cols.begin(), Cols.end(), FLetters.begin());
    FRows.assign(2 * (FPadded + 1), 0);
    FPrev = FRows.data();
    FCodes.assign(FPadded, 0);
    FCur = FPrev + FPadded + 1;
#ifdef ALIGNMENTS_AVX2
    FAvx2 = FSkewed && gVectorKernels.load() && HaveAvx2();
#endif
  }

  size_t Count() const { return FN; }
  // Elements of a score row (the boundary column and the padding included).
  size_t RowSize() const { return FPadded + 1; }

  // Fills Cur from Prev for the row letter B over the first N columns (Prev stays as it was);
  // with Low (and High) the row's steps go to those two bit planes.
  void NextRow(int32_t B, uint8_t* Low, uint8_t* High, size_t N) {
#ifdef ALIGNMENTS_AVX2
    if (FAvx2) {
      const int32_t* sub = LetterScores(B);
      if (FLocal)
        FRowMax = Low ? RowAvx2<true, true>(FPrev, FCur, sub, FGap, Low, High, N)
                      : RowAvx2<true, false>(FPrev, FCur, sub, FGap, nullptr, nullptr, N);
      else if (Low)
        RowAvx2<false, true>(FPrev, FCur, sub, FGap, Low, High, N);
      else
        RowAvx2<false, false>(FPrev, FCur, sub, FGap, nullptr, nullptr, N);
      return;
    }
#endif
    if (FLocal) {
      DiagOrUp<true>(FPrev, FCur, FLetters.data(), B, N);
      LeftSteps(N);
      if (Low) {
        LocalSteps(FPrev, FCur, FLetters.data(), B, FMatch, FMismatch, FGap, FCodes.data(), N);
        PackSteps(FCodes.data(), Low, High, N);
      }
      int32_t rowMax = 0;  // a local, so the loop is vectorized
      for (size_t x = 1; x <= N; ++x) rowMax = std::max(rowMax, FCur[x]);
      FRowMax = rowMax;
    } else {
      DiagOrUp<false>(FPrev, FCur, FLetters.data(), B, N);
      LeftSteps(N);
      if (Low) {
        PlaceSteps(FPrev, FCur, FLetters.data(), B, FCodes.data(), N);
        PackSteps(FCodes.data(), Low, High, N);
      }
    }
  }
  void Swap() { std::swap(FPrev, FCur); }
  // Makes Row (RowSize elements) the previous row; nullptr: the boundary row of zeros.
  void SetPrev(const int32_t* Row) {
    if (Row)
      std::copy(Row, Row + RowSize(), FPrev);
    else
      std::fill(FPrev, FPrev + RowSize(), 0);
  }

  const int32_t* Cur() const { return FCur; }
  // Local: the largest score of the row just filled (0 for an empty row).
  int32_t RowMax() const { return FRowMax; }
  // The highest column of the row just filled that holds Value, which must be there.
  size_t LastAt(int32_t Value) const {
#ifdef ALIGNMENTS_AVX2
    if (FAvx2) return LastEqualAvx2(FCur, FN, Value);
#endif
    size_t x = FN;
    while (FCur[x] != Value) --x;
    return x;
  }
  size_t Bytes() const { return (FLetters.size() + FRows.size()) * sizeof(int32_t) + FCodes.size(); }

private:
  // The match or mismatch score of every column against the row letter B, made on first use.
  const int32_t* LetterScores(int32_t B) {
    const size_t key = static_cast<uint8_t>(B);
    if (FScoreAt[key] == 0) {
      FScoreAt[key] = FScores.size() + 1;
      FScores.resize(FScores.size() + FPadded);
      int32_t* out = FScores.data() + FScoreAt[key] - 1;
      for (size_t x = 0; x < FPadded; ++x) out[x] = FLetters[x] == B ? FMatch : FMismatch;
    }
    return FScores.data() + FScoreAt[key] - 1;
  }

  template <bool Floor>
  void DiagOrUp(const int32_t* __restrict prev, int32_t* __restrict cur, const int32_t* __restrict a, int32_t b,
                size_t n) const {
    const int32_t match = FMatch, mismatch = FMismatch, gap = FGap;
    for (size_t x = 0; x < n; ++x) {
      const int32_t diag = prev[x] + (a[x] == b ? match : mismatch);
      const int32_t best = std::max(diag, prev[x + 1] + gap);
      cur[x + 1] = Floor ? std::max(best, 0) : best;
    }
  }

  void LeftSteps(size_t n) {
    int32_t* cur = FCur;
    const int32_t gap = FGap;
    if (FSkewed) {
      // H[x] = max(D[x], H[x-1] + gap) is, with F[x] = H[x] - x * gap, the running maximum
      // F[x] = max(D[x] - x * gap, F[x-1]): one operation a letter on the chain instead of three.
      int32_t f = 0, shift = gap;
      for (size_t x = 1; x <= n; ++x, shift += gap) {
        f = std::max(f, cur[x] - shift);
        cur[x] = f + shift;
      }
    } else {
      int32_t h = 0;
      for (size_t x = 1; x <= n; ++x) {
        h = std::max(cur[x], h + gap);
        cur[x] = h;
      }
    }
  }

  std::vector<int32_t> FLetters, FRows, FScores;
  std::vector<uint8_t> FCodes;  // one row's steps a byte a cell, before packing (no vector unit)
  size_t FScoreAt[256] = {};  // 1 + the offset in FScores of a row letter's scores, 0: not made
  int32_t* FPrev;
  int32_t* FCur;
  size_t FN, FPadded;
  int32_t FMatch, FMismatch, FGap;
  int32_t FRowMax = 0;
  bool FLocal, FSkewed;
  bool FAvx2 = false;
};

// The steps of a whole matrix, two bits a cell: each row holds two bit planes (low bits, then
// high bits), each a whole number of 64-bit words; cell x of a plane is bit x % 8 of byte x / 8.
// A large matrix is not kept whole: the forward pass keeps every K-th score row, and the
// traceback recomputes the steps of one block of K rows at a time from the row kept above it,
// over the columns it still needs. The recomputed steps are those of the forward pass: the
// same rows from the same scores.
class TTraceback {
public:
  // False after telling the user that memory ran out; ScoreBytes is the score rows' share,
  // reported with it.
  bool Allocate(size_t Rows, size_t Cols, size_t RowSize, size_t ScoreBytes, const char* Tag) {
    FRowSize = RowSize;
    FStride = (Cols / 64 + (Cols % 64 != 0)) * 8;
    const size_t rowBytes = 2 * FStride;
    bool overflow = rowBytes != 0 && Rows > SIZE_MAX / rowBytes;
    size_t bytes = overflow ? SIZE_MAX : Rows * rowBytes;
    if (!overflow && bytes > gWholeTraceback.load()) {
      // Blocks of about 4 x sqrt(Rows) rows balance the kept rows against one block's steps.
      size_t k = 64;
      while (k * k < 16 * Rows) k *= 2;
      k = std::min(k, Rows);
      FBlock = k;
      FKept = (Rows - 1) / k;
      bytes = k * rowBytes + FKept * RowSize * sizeof(int32_t);
    }
    const size_t limit = gTracebackLimit.load();
    if (!overflow && (limit == 0 || bytes <= limit)) {
      try {
        FBits = std::make_unique_for_overwrite<uint8_t[]>(FBlock ? FBlock * rowBytes : std::max<size_t>(bytes, 1));
        if (FKept) FKeptRows = std::make_unique_for_overwrite<int32_t[]>(FKept * RowSize);
      } catch (const std::bad_alloc&) {
        FBits.reset();
      }
    }
    if (!FBits) ReportNoMemory(Tag, overflow ? ~0ull : static_cast<unsigned long long>(bytes) + ScoreBytes);
    return FBits != nullptr;
  }

  // The planes the forward pass fills for a row, or nullptr when the steps are recomputed.
  uint8_t* Low(size_t Row) { return FBlock ? nullptr : Plane(Row); }
  uint8_t* High(size_t Row) { return FBlock ? nullptr : Plane(Row) + FStride; }
  // Called after each row of the forward pass.
  void RowDone(size_t Row, const TRowAligner& Scores) {
    if (FBlock && (Row + 1) % FBlock == 0 && (Row + 1) / FBlock <= FKept)
      std::copy(Scores.Cur(), Scores.Cur() + FRowSize, FKeptRows.get() + ((Row + 1) / FBlock - 1) * FRowSize);
  }

  // The step of a cell (0-based). A traceback asks for cells up and to the left of the ones it
  // asked for before; RowLetters and Scores recompute a block when the steps are not kept.
  uint8_t Step(size_t Row, size_t Col, TRowAligner& Scores, const std::string& RowLetters) {
    size_t r = Row;
    if (FBlock) {
      const size_t block = Row / FBlock;
      if (block != FHeld) {
        Scores.SetPrev(block == 0 ? nullptr : FKeptRows.get() + (block - 1) * FRowSize);
        for (size_t i = block * FBlock; i <= Row; ++i) {
          Scores.NextRow(RowLetters[i], Plane(i - block * FBlock), Plane(i - block * FBlock) + FStride, Col + 1);
          Scores.Swap();
        }
        FHeld = block;
      }
      r = Row - block * FBlock;
    }
    const uint8_t* lo = Plane(r);
    const unsigned shift = Col % 8;
    return static_cast<uint8_t>(((lo[Col / 8] >> shift) & 1u) | (((lo[FStride + Col / 8] >> shift) & 1u) << 1));
  }

private:
  uint8_t* Plane(size_t Row) { return FBits.get() + Row * 2 * FStride; }

  size_t FRowSize = 0, FStride = 0;
  size_t FBlock = 0;  // rows a block when the steps are recomputed, else 0
  size_t FKept = 0;   // score rows kept: the last of each block but the last
  size_t FHeld = SIZE_MAX;
  std::unique_ptr<uint8_t[]> FBits;
  std::unique_ptr<int32_t[]> FKeptRows;
};

}  // namespace

namespace alignments_detail {
size_t SetTracebackLimit(size_t Bytes) { return gTracebackLimit.exchange(Bytes); }
bool UseVectorKernels(bool Use) { return gVectorKernels.exchange(Use); }
size_t SetWholeTracebackLimit(size_t Bytes) { return gWholeTraceback.exchange(Bytes); }
}  // namespace alignments_detail

bool LocalAlign(std::string& A, std::string& B, const REngScor& Scores, int& StartA, int& StartB,
                int& EndA, int& EndB) {
  StartA = StartB = EndA = EndB = 0;
  const size_t na = A.size(), nb = B.size();
  const int32_t match = Scores.Match, mismatch = Scores.NonMatch, gap = Scores.GapOpen;

  std::unique_ptr<TRowAligner> rows;
  try {
    rows = std::make_unique<TRowAligner>(A, match, mismatch, gap, true);
  } catch (const std::bad_alloc&) {
    ReportNoMemory("[1]", (3ull * na + 2) * sizeof(int32_t));
    return false;
  }
  TTraceback trace;
  if (!trace.Allocate(nb, na, rows->RowSize(), rows->Bytes(), "[1]")) return false;

  int32_t best = 0;
  // With no positive cell the last cell visited is the best one.
  size_t bestX = na, bestY = nb;
  for (size_t y = 0; y < nb; ++y) {
    rows->NextRow(B[y], trace.Low(y), trace.High(y), na);
    // Best cell of the row, ties to the highest column; later rows win ties too.
    const int32_t rowBest = rows->RowMax();
    if (na != 0 && rowBest >= best) {
      best = rowBest;
      bestX = rows->LastAt(rowBest);
      bestY = y + 1;
    }
    trace.RowDone(y, *rows);
    rows->Swap();
  }

  std::string outA, outB;
  size_t x = bestX, y = bestY;
  while (x >= 1 && y >= 1) {
    const uint8_t step = trace.Step(y - 1, x - 1, *rows, B);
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

  std::unique_ptr<TRowAligner> rows;
  std::vector<int32_t> lastCol;
  try {
    rows = std::make_unique<TRowAligner>(s, 1, -1, -2, false);
    lastCol.assign(np + 1, 0);
  } catch (const std::bad_alloc&) {
    ReportNoMemory("[2]", (3ull * ns + np + 3) * sizeof(int32_t));
    return -1;
  }
  TTraceback trace;
  if (!trace.Allocate(np, ns, rows->RowSize(), rows->Bytes() + lastCol.size() * sizeof(int32_t), "[2]")) return -1;

  // Row 0 is the pre-contig's leading '-': free for read letters, so it stays 0 everywhere;
  // column 0 stays 0 in every row, so the read may start anywhere.
  for (size_t y = 0; y < np; ++y) {
    rows->NextRow(p[y], trace.Low(y), trace.High(y), ns);
    lastCol[y + 1] = rows->Cur()[ns];
    trace.RowDone(y, *rows);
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
    const uint8_t step = y == 0 ? uint8_t(stLeft) : trace.Step(y - 1, x - 1, *rows, p);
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
