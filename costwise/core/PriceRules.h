#pragma once
// Costwise's price rules: what an order of licences costs for the customer's choices. The
// window copies its controls into RPriceInput, calls ComputePrice and copies the adjusted
// choices back. No Qt here.
#include <cstdint>
#include <string>

namespace costwise {

enum TLicenseKind : uint8_t { lkRent, lkStandard, lkNetwork, lkSite };
enum TPayMethod : uint8_t { pmCard, pmWire };

// The customer's choices, as the window's controls hold them.
struct RPriceInput {
  bool Academic = true;  // radTypeAca, else radTypeBus
  TLicenseKind Kind = lkStandard;
  int RentMonths = 1;
  int NoOfLic = 1;
  bool ModSeqAsm = true;
  bool ModBatch = false;
  bool ModMutations = false;
  bool ModBaseCaller = false;
  bool ModBatchProc = false;
  bool ModCmdLine = false;
  bool Upgrades = false;
  int UpgrYears = 1;
  bool Traceview = false;
  bool Flowlab = false;
  TPayMethod Payment = pmWire;
  bool PO = false;
  bool Calif = false;  // checked and enabled
  int DiscPercent = 0;
  int DiscAmount = 0;
  std::string DiscReason;
};

struct RPrice {
  // False when the total came out below the lowest one; Error then holds the message and the
  // fields after it are not filled.
  bool Ok = false;
  std::string Error;
  std::string KindName;   // "Rent_1M", "Standard", "Network", "Site"
  std::string PriceLine;  // "Price per license: $..." or "Initial price: $..."
  float P = 0;            // base price after the licence kind
  float A = 0;            // academic discount (0 for business users)
  long long V = 0;        // price of each additional licence
  uint8_t ModuleCode = 0;
  std::string BundleText; // "Bundle: ..." lines, each ending with CR LF
  bool WireEnabled = false;
  bool POEnabled = false;
  long double T = 0;      // total before rounding up
  double Total = 0;       // the total shown and charged
};

inline constexpr const char* kPriceError = "Cannot compute price. Please contact us!";

// min(10 x (x - 1), 30). 64-bit, so a count the licence box can hold, and one more, never
// overflows.
int64_t VolumeDiscountPercent(int64_t x);
// Price - Price x Percent / 100, in single precision.
float DiscountedPrice(double Percent, double Price);
// The integer part of x, plus 1 when x has a positive fraction.
long long RoundUpPrice(long double x);
// Bit i set for each true argument i (0-based).
uint8_t ModulesCode(bool b0, bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7);

// Settles the dependent choices in In (mutation detection brings the base caller, standard
// assembly is always in, a site licence is one licence, the payment choices the total allows)
// and computes the price. In keeps the settled choices also when the price fails.
RPrice ComputePrice(RPriceInput& In);

// A single-precision value as text, one decimal, cut: the digits the value was made of, not
// those of its binary fraction (523.8 stays 523.8).
std::string SingleToStr(float Value);

// "Total: $" + total, plus " + California tax" when In.Calif.
std::string TotalText(const RPriceInput& In, const RPrice& Price);

}  // namespace costwise
