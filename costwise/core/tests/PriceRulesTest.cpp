/*
 * Checks ComputePrice against worked totals, the settling of dependent choices, the payment
 * choices the total allows, refusal below the lowest total, licence counts up to the int limits,
 * the small helpers and TotalText. Most cases start from Card, which picks card payment so the
 * wire transfer fee stays out unless a case adds it.
 */
#include "PriceRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "VantorTPU.h"

using namespace costwise;

namespace {

// RPriceInput defaults to wire transfer; card payment keeps the $20 fee out of the totals.
RPriceInput Card(bool Academic) {
  RPriceInput in;
  in.Academic = Academic;
  in.Payment = pmCard;
  return in;
}

struct RCase {
  const char* Name;
  RPriceInput In;
  double Total;
  // V is the price of each licence after the first.
  long long V;        // -1: not checked
  const char* Line;   // price line, nullptr: not checked
};

// In arrives by value, so each case changes its own copy; the captureless lambdas convert to this
// function pointer.
RPriceInput With(RPriceInput In, void (*Change)(RPriceInput&)) {
  Change(In);
  return In;
}

}  // namespace

TEST(PriceRules, TotalsOfTheWorkedExamples) {
  const RCase cases[] = {
      {"academic standard 1", Card(true), 429, -1, "Price per license: $780"},
      {"academic, wire and PO", With(Card(true), [](RPriceInput& i) { i.Payment = pmWire; i.PO = true; }), 474, -1, nullptr},
      {"business standard 1: round ten shown one dime lower", Card(false), 779.9, -1, nullptr},
      {"business 2", With(Card(false), [](RPriceInput& i) { i.NoOfLic = 2; }), 1404, 624, nullptr},
      {"business 3", With(Card(false), [](RPriceInput& i) { i.NoOfLic = 3; }), 1872, 546, nullptr},
      {"business 5", With(Card(false), [](RPriceInput& i) { i.NoOfLic = 5; }), 2964, 546, nullptr},
      {"academic 2: 343.2 rounds to 343", With(Card(true), [](RPriceInput& i) { i.NoOfLic = 2; }), 772, 343, nullptr},
      {"business rent 1 month", With(Card(false), [](RPriceInput& i) { i.Kind = lkRent; }), 124, -1,
       "Price per license: $123.4"},
      {"business rent 1 month with PO", With(Card(false), [](RPriceInput& i) { i.Kind = lkRent; i.PO = true; }), 149, -1,
       nullptr},
      {"business rent 2 months with batch",
       With(Card(false), [](RPriceInput& i) { i.Kind = lkRent; i.RentMonths = 2; i.ModBatch = true; }), 399.9, -1,
       "Price per license: $399.0"},
      {"rent 3 months with batch: factor 1.2",
       With(Card(false), [](RPriceInput& i) { i.Kind = lkRent; i.RentMonths = 3; i.ModBatch = true; }), 422, -1,
       nullptr},  // (3 x 1020 x 0.1 + 45.4) x 1.2 = 421.68
      {"rent 4 months with batch: no factor",
       With(Card(false), [](RPriceInput& i) { i.Kind = lkRent; i.RentMonths = 4; i.ModBatch = true; }), 454, -1,
       nullptr},  // 4 x 102 + 45.4 = 453.4
      {"academic rent 1 month", With(Card(true), [](RPriceInput& i) { i.Kind = lkRent; }), 68, -1, nullptr},
      {"business site", With(Card(false), [](RPriceInput& i) { i.Kind = lkSite; i.NoOfLic = 7; }), 5459.9, -1,
       "Initial price: $5460"},
      {"business network", With(Card(false), [](RPriceInput& i) { i.Kind = lkNetwork; }), 1014, -1,
       "Price per license: $1014"},
      {"mutation detection brings the base caller",
       With(Card(false), [](RPriceInput& i) { i.ModMutations = true; }), 1164, -1, "Price per license: $1164"},
      {"every module", With(Card(false), [](RPriceInput& i) {
         i.ModBatch = i.ModMutations = i.ModBaseCaller = i.ModBatchProc = i.ModCmdLine = true;
       }), 1653, -1, nullptr},
      {"discount percent then amount",
       With(Card(false), [](RPriceInput& i) { i.DiscPercent = 10; i.DiscAmount = 100; }), 602, -1, nullptr},
      {"upgrades on the discounted total",
       With(Card(false), [](RPriceInput& i) { i.Upgrades = true; i.UpgrYears = 2; }), 968, -1, nullptr},
      {"bundles", With(Card(false), [](RPriceInput& i) { i.Traceview = i.Flowlab = true; }), 829.9, -1, nullptr},
  };
  for (const RCase& c : cases) {
    // A copy, because ComputePrice rewrites its argument and the case table is const.
    RPriceInput in = c.In;
    const RPrice p = ComputePrice(in);
    ASSERT_TRUE(p.Ok) << c.Name << ": " << p.Error;
    // T is printed with a failure so the unrounded value can be seen.
    EXPECT_DOUBLE_EQ(p.Total, c.Total) << c.Name << " (T = " << static_cast<double>(p.T) << ")";
    if (c.V >= 0) {
      EXPECT_EQ(p.V, c.V) << c.Name;
    }
    if (c.Line) {
      EXPECT_EQ(p.PriceLine, c.Line) << c.Name;
    }
  }
}

TEST(PriceRules, DependentChoicesAreSettled) {
  RPriceInput in = Card(false);
  in.ModSeqAsm = false;
  in.ModMutations = true;
  in.Kind = lkSite;
  // A site licence with 12 licences and standard assembly off: all three must be settled.
  in.NoOfLic = 12;
  const RPrice p = ComputePrice(in);
  EXPECT_TRUE(in.ModSeqAsm);
  EXPECT_TRUE(in.ModBaseCaller);
  EXPECT_EQ(in.NoOfLic, 1);
  // Bit 0 standard assembly, bit 2 mutation detection, bit 3 base caller.
  EXPECT_EQ(p.ModuleCode, 1 + 4 + 8);
  EXPECT_EQ(p.KindName, "Site");
}

TEST(PriceRules, PaymentChoicesFollowTheTotal) {
  struct {
    TLicenseKind Kind;
    bool PO;
    TPayMethod Pay;
    bool WireEnabled, POEnabled, POAfter;
    TPayMethod PayAfter;
  } cases[] = {
      // 123.4 before fees: no wire transfer, purchase order possible.
      {lkRent, true, pmWire, false, true, true, pmCard},
      {lkRent, false, pmWire, false, true, false, pmCard},
      // 780: both possible and kept.
      {lkStandard, true, pmWire, true, true, true, pmWire},
      {lkStandard, false, pmCard, true, true, false, pmCard},
  };
  for (const auto& c : cases) {
    RPriceInput in = Card(false);
    in.Kind = c.Kind;
    in.PO = c.PO;
    in.Payment = c.Pay;
    const RPrice p = ComputePrice(in);
    EXPECT_EQ(p.WireEnabled, c.WireEnabled);
    EXPECT_EQ(p.POEnabled, c.POEnabled);
    EXPECT_EQ(in.PO, c.POAfter);
    EXPECT_EQ(in.Payment, c.PayAfter);
  }
  // Below 100 the purchase order goes too: an academic rent with a discount.
  RPriceInput in = Card(true);
  in.Kind = lkRent;
  in.PO = true;
  // 68 for an academic one-month rent, less 10, gives 58, below 100.
  in.DiscAmount = 10;
  const RPrice p = ComputePrice(in);
  EXPECT_FALSE(p.POEnabled);
  EXPECT_FALSE(in.PO);
}

TEST(PriceRules, TotalBelow40IsRefused) {
  RPriceInput in = Card(true);
  // 429 - 1000 is negative; a 100% discount below leaves 0.
  in.DiscAmount = 1000;
  const RPrice p = ComputePrice(in);
  EXPECT_FALSE(p.Ok);
  EXPECT_EQ(p.Error, "Cannot compute price. Please contact us!");

  in = Card(true);
  in.DiscPercent = 100;
  EXPECT_FALSE(ComputePrice(in).Ok);

  // Exactly 40 passes and is shown one dime lower.
  in = Card(true);
  // 429 - 389 = 40 exactly.
  in.DiscAmount = 389;
  const RPrice edge = ComputePrice(in);
  ASSERT_TRUE(edge.Ok);
  EXPECT_DOUBLE_EQ(edge.Total, 39.9);
}

// The licence box holds any int until its delayed clamp; the price of such a count is still
// the volume price of every licence after the first, never a wrapped-around discount.
TEST(PriceRules, CountsUpToTheIntLimit) {
  const struct {
    int N;
    bool Academic;
    double Total;
    long long V;
  } cases[] = {
      {214748366, false, 117252608069.9, 546},  // 780 + (N - 1) x 546 is a round ten
      {214748366, true, 64424509929, 300},      // 429 + (N - 1) x 300
      {2147483647, false, 1172526071496, 546},
  };
  for (const auto& c : cases) {
    RPriceInput in = Card(c.Academic);
    in.NoOfLic = c.N;
    const RPrice p = ComputePrice(in);
    ASSERT_TRUE(p.Ok) << c.N;
    EXPECT_EQ(p.V, c.V) << c.N;
    EXPECT_DOUBLE_EQ(p.Total, c.Total) << c.N;
    // TotalText must print the total as Real2Str(1, Total) does, also at this size.
    EXPECT_EQ(TotalText(in, p), "Total: $" + Real2Str(1, c.Total)) << c.N;
  }
  // The lowest count the box holds is priced (and refused) without overflow as well.
  RPriceInput low = Card(false);
  // The total comes out negative and is refused; VolumeDiscountPercent takes 64 bits, so 10 x
  // (INT_MIN - 1) still fits.
  low.NoOfLic = INT_MIN;
  EXPECT_FALSE(ComputePrice(low).Ok);
}

TEST(PriceRules, Helpers) {
  // The formula is capped at 30 but has no lower bound: 0 licences gives -10.
  const std::pair<int64_t, int64_t> volume[] = {{0, -10}, {1, 0}, {2, 10}, {3, 20}, {4, 30}, {5, 30}, {99999, 30},
                                                {214748366, 30}, {int64_t{INT_MAX} + 1, 30},
                                                {INT_MIN, 10 * (int64_t{INT_MIN} - 1)}};
  for (const auto& [x, want] : volume) EXPECT_EQ(VolumeDiscountPercent(x), want) << x;

  // -0.5 gives 0: the integer part is 0 and the fraction is not positive.
  const std::pair<long double, long long> up[] = {{429, 429}, {123.4L, 124}, {0.0001L, 1}, {0, 0}, {-0.5L, 0}, {5459.99L, 5460}};
  for (const auto& [x, want] : up) EXPECT_EQ(RoundUpPrice(x), want) << static_cast<double>(x);

  EXPECT_FLOAT_EQ(DiscountedPrice(45, 780), 429.0f);
  EXPECT_FLOAT_EQ(DiscountedPrice(0, 123.4), 123.4f);

  EXPECT_EQ(ModulesCode(true, false, false, false, false, false, false, false), 1);
  // Six true arguments set bits 0 to 5: 63; bits 2 and 3 alone give 12.
  EXPECT_EQ(ModulesCode(true, true, true, true, true, true, false, false), 63);
  EXPECT_EQ(ModulesCode(false, false, true, true, false, false, false, false), 12);
}

TEST(PriceRules, TotalText) {
  RPriceInput in = Card(false);
  RPrice p = ComputePrice(in);
  // The plain business standard price of 780 is shown as 779.9.
  EXPECT_EQ(TotalText(in, p), "Total: $779.9");
  in.Calif = true;
  EXPECT_EQ(TotalText(in, p), "Total: $779.9 + California tax");
}
