#pragma once
// Counting bases of one column, the majority letter of a column, the IUPAC code of a set of
// bases, the two-base code of two bases and the partner base of a two-base code. Plain
// functions without state. They live beside the sample classes because the double-peak
// detection of a single read needs the two-base codes as much as the consensus caller does.
#include <array>
#include <cstdint>
#include <stdexcept>

// Counts of A, C, G, T, other (any ambiguity letter, N included) and gap, in this order.
using TBigBucket = std::array<uint16_t, 6>;
// Counts of A, C, G, T; an ambiguity letter adds one to each base it stands for.
using TBaseBucket = std::array<uint16_t, 4>;

enum : int { bkA = 0, bkC, bkG, bkT, bkOther, bkGap };

// Raised for an empty base set and for two equal bases (outside input can reach both through
// the consensus caller; wrong letters are programming errors and assert instead).
class EIupacError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

void BucketClear(TBaseBucket& Bucket);
// Letter: one of A B C D G H K M N R S T V W Y, either case.
void BucketAddBase(char Base, TBaseBucket& Bucket);
int BucketKinds(const TBaseBucket& Bucket);
// The code of the bases with a non-zero count; EIupacError "Input base is not valid." when empty.
char IUPACFromBucket(const TBaseBucket& Bucket);
// A, C, G, T, 'N' for other or '-' for gap; ties go to the earlier entry.
char MajorityBase(const TBigBucket& Bucket);
// Two different upper-case bases A, C, G, T -> M, R, W, S, Y or K.
char MakeIUPAC(char Base1, char Base2);
// Upper-case K, M, R, S, W or Y and one of its two bases -> the other base.
char ExtractBase(char Code, char Base);
