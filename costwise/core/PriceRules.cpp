/*
 * Turns the customer's choices into a price. ComputePrice first settles the choices in place, then
 * sums the module prices in single precision, scales them by licence kind, and applies the
 * academic share, the volume discount on extra licences, the customer's discounts, the bundles and
 * the fees. A total under 40 is an error; any other total is rounded up to whole dollars.
 */
#include "PriceRules.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>

#include "VantorTPU.h"

namespace costwise {

namespace {

constexpr float kBasePrice = 80;
constexpr float kModSeqAsm = 700;
constexpr float kModBatch = 240;
constexpr float kModMutations = 300;
constexpr float kModBaseCaller = 84;
constexpr float kModBatchProc = 49;
constexpr float kModCmdLine = 200;
constexpr long double kTraceview = 19.9L;
constexpr long double kFlowlab = 29.9L;
constexpr long double kWireFee = 20;
constexpr long double kPOFee = 25;
constexpr long double kWireFrom = 150;
constexpr long double kPOFrom = 100;
constexpr long double kLowestTotal = 40;

// Renting with batch assembly costs more for the first months.
long double RentMonthFactor(int Months) {
  // Months outside 1 to 3 leave the price unchanged.
  switch (Months) {
    case 1: return 1.9L;
    case 2: return 1.6L;
    case 3: return 1.2L;
    default: return 1;
  }
}

}  // namespace

std::string SingleToStr(float Value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, Value);
  // to_chars gives the shortest text that reads back as the same float, so 0.1f reaches Real2Str
  // as 0.1 and not 0.100000001490116.
  return Real2Str(1, std::strtod(std::string(buf, res.ptr).c_str(), nullptr));
}

// Called with the licence count plus one, so 2 licences give 20% and 3 or more reach the 30% cap.
int64_t VolumeDiscountPercent(int64_t x) { return std::min<int64_t>(10 * (x - 1), 30); }

float DiscountedPrice(double Percent, double Price) {
  return static_cast<float>(static_cast<long double>(Price) - static_cast<long double>(Price) * Percent / 100);
}

long long RoundUpPrice(long double x) {
  const long double whole = std::trunc(x);
  // Rounds up: 2433.2 gives 2434, and 779 stays 779.
  return static_cast<long long>(whole) + (x - whole > 0 ? 1 : 0);
}

uint8_t ModulesCode(bool b0, bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7) {
  const bool bits[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
  uint8_t code = 0;
  for (int i = 0; i < 8; ++i)
    if (bits[i]) code |= static_cast<uint8_t>(1u << i);
  return code;
}

RPrice ComputePrice(RPriceInput& In) {
  RPrice r;
  // In is changed in place so the caller can show the settled choices.
  if (In.ModMutations) In.ModBaseCaller = true;
  In.ModSeqAsm = true;
  if (In.Kind == lkSite) In.NoOfLic = 1;
  const int n = In.NoOfLic;

  // The base price and the kind are single precision, as the price list was made with them.
  float p = kBasePrice;
  if (In.ModSeqAsm) p += kModSeqAsm;
  if (In.ModBatch) p += kModBatch;
  if (In.ModMutations) p += kModMutations;
  if (In.ModBaseCaller) p += kModBaseCaller;
  if (In.ModBatchProc) p += kModBatchProc;
  if (In.ModCmdLine) p += kModCmdLine;

  switch (In.Kind) {
    case lkRent:
      // For 3 months with only the forced module: 3 × 780 × 0.1 + 45.4 = 279.4. The kind name
      // stays "Rent_1M" whatever the number of months.
      p = static_cast<float>(static_cast<long double>(In.RentMonths) * p * 0.1L + 45.4L);
      if (In.ModBatch) p = static_cast<float>(p * RentMonthFactor(In.RentMonths));
      if (p < kBasePrice) p = kBasePrice;
      r.KindName = "Rent_1M";
      break;
    case lkStandard: r.KindName = "Standard"; break;
    case lkNetwork:
      p = static_cast<float>(p * 1.3L);
      r.KindName = "Network";
      break;
    case lkSite:
      p = static_cast<float>(p * 7.0L);
      r.KindName = "Site";
      break;
  }
  r.P = p;
  r.PriceLine = (In.Kind == lkSite ? "Initial price: $" : "Price per license: $") + SingleToStr(p);

  long double u = p;
  if (In.Academic) {
    // For 780 this gives A = 351 and u = 429.
    r.A = static_cast<float>(static_cast<long double>(p) * 45 / 100);
    u = static_cast<long double>(p) - r.A;
  }

  // For a network with 3 licences: p = 1014, d = 30, V = 710, and t = 1014 + 2 × 710 = 2434.
  const int64_t d = VolumeDiscountPercent(int64_t{n} + 1);
  r.V = static_cast<long long>(std::nearbyint(u - u * d / 100));  // halves to even
  long double t = (In.Kind == lkSite || n == 1) ? u : u + (static_cast<long double>(n) - 1) * r.V;

  // The percentage comes off first, then the fixed amount, both before upgrades, which cost 12% of
  // this total per year.
  t -= t * In.DiscPercent / 100;
  t -= In.DiscAmount;

  if (In.Upgrades) {
    const long double x = In.UpgrYears * (t * 0.12L);
    t += x;
    r.BundleText += "Bundle: " + Int2Str(In.UpgrYears) + "-year upgrades (" + Real2Str(1, static_cast<double>(x)) + ")\r\n";
  }
  if (In.Traceview) {
    t += kTraceview;
    r.BundleText += "Bundle: Traceview (19.9)\r\n";
  }
  if (In.Flowlab) {
    t += kFlowlab;
    r.BundleText += "Bundle: Flowlab (29.9)\r\n";
  }

  // The limits are tested before any fee is added, so a fee never lifts a total past them.
  r.WireEnabled = t >= kWireFrom;
  r.POEnabled = t >= kPOFrom;
  if (!r.POEnabled) In.PO = false;
  if (t < kWireFrom) In.Payment = pmCard;
  if (In.Payment == pmWire) t += kWireFee;
  if (In.PO) t += kPOFee;

  r.ModuleCode = ModulesCode(In.ModSeqAsm, In.ModBatch, In.ModMutations, In.ModBaseCaller, In.ModBatchProc,
                             In.ModCmdLine, false, false);
  r.T = t;
  // On this error r.T holds the raw total, and neither Total nor Ok is set here.
  if (t < kLowestTotal && In.ModSeqAsm) {
    r.Error = kPriceError;
    return r;
  }
  // Prices end in 9: a round ten is shown one dime lower.
  const long long c = RoundUpPrice(t);
  // A total of exactly 780 is shown as 779.9.
  r.Total = c % 10 == 0 ? static_cast<double>(c) - 0.1 : static_cast<double>(c);
  r.Ok = true;
  return r;
}

std::string TotalText(const RPriceInput& In, const RPrice& Price) {
  return "Total: $" + Real2Str(1, Price.Total) + (In.Calif ? " + California tax" : "");
}

}  // namespace costwise
