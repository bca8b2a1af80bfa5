/*
 * Builds the plain-text price quote and the vendor order link from the settled choices, a
 * successful RPrice and the customer. BuildQuote stacks blocks with CR LF line ends and a rule of
 * 52 '=' between them: a header with the date, the seller block, the customer block when
 * GetCustomerDetails finds any filled field, then the licence, discounts, modules, bundles, fees
 * and total. BuildOrderLink packs the choices into one custom field and appends the price and
 * every customer field, each value encoded. Both read RPrice fields that ComputePrice fills only
 * on success.
 */
#include "QuoteText.h"

#include "CostwiseHelpers.h"
#include "VantorTPU.h"

namespace costwise {

namespace {

// CR LF on every platform, so the quote keeps the same line ends wherever it is built.
const std::string kCrLf = "\r\n";
const std::string kRule(52, '=');

}  // namespace

std::string GetCustomerDetails(const RCustomer& Customer) {
  std::string s;
  // The last name never goes into this block, and the country appears only after an address.
  if (!Customer.Company.empty()) s += "  Company: " + Customer.Company + kCrLf;
  if (!Customer.Address.empty()) s += "  Address: " + Customer.Address + " / " + Customer.Country + kCrLf;
  if (!Customer.FirstName.empty()) s += "  Name: " + Customer.FirstName + kCrLf;
  // The email line has no line end of its own; BuildQuote adds one after the block.
  if (!Customer.Email.empty()) s += "  Email: " + Customer.Email;
  // The heading is added only when some field is filled, so an empty result tells BuildQuote to
  // drop the block and its rule.
  if (!s.empty()) s = "Customer details: " + kCrLf + s;
  return s;
}

std::string BuildQuote(const RPriceInput& In, const RPrice& Price, const RCustomer& Customer,
                       const std::string& Today) {
  std::string q = kRule + kCrLf + kCrLf + "  DNA CORVO - Price details" + kCrLf + "  Today: " + Today + kCrLf + kCrLf;
  q += std::string(kVendorName) + kCrLf + kVendorAddress1 + kCrLf + kVendorAddress2 + kCrLf + kVendorTaxIds + kCrLf;
  q += kCrLf + kRule + kCrLf;
  const std::string customer = GetCustomerDetails(Customer);
  if (!customer.empty()) q += kCrLf + customer + kCrLf + kRule + kCrLf;

  q += kCrLf + kCrLf + "License type: " + Price.KindName + kCrLf;
  q += std::string(In.Academic ? "User type: Academic" : "User type: Business") + kCrLf;
  // A site licence has no count; ComputePrice has already set NoOfLic to 1 for it, and that number
  // would mislead here.
  q += (In.Kind == lkSite ? std::string("Quantity: unlimited") : "Quantity: " + Int2Str(In.NoOfLic) + " license(s)") + kCrLf;
  q += Price.PriceLine + kCrLf + kCrLf;

  q += "Discounts:";
  // SingleToStr prints the float as it was made, e.g. 523.8 rather than its binary tail.
  if (In.Academic) q += kCrLf + "  Academic discount: $" + SingleToStr(Price.A);
  // Both discount lines reuse DiscReason; the amount line has no colon and the percent line has
  // one.
  if (In.DiscAmount > 0) q += kCrLf + "  " + In.DiscReason + " $" + Int2Str(In.DiscAmount);
  if (In.DiscPercent > 0) q += kCrLf + "  " + In.DiscReason + ": " + Int2Str(In.DiscPercent) + "%";
  if (In.Kind != lkSite) {
    // Widened before adding 1, so NoOfLic = INT_MAX asks for 2147483648 without overflow. For 2
    // licences now is 10 and next is 20, so both lines appear; from 4 on both are 30 and only the
    // current line is written.
    const int64_t now = VolumeDiscountPercent(In.NoOfLic), next = VolumeDiscountPercent(int64_t{In.NoOfLic} + 1);
    q += kCrLf + "  Current volume discount: " + Int2Str(now) + "%. ";
    if (next > now) q += kCrLf + "  Volume discount for the next license: " + Int2Str(next) + "%";
  }
  q += kCrLf + kCrLf;

  // The list below follows the bits of the code in order: 13 means standard assembly, mutation
  // detection and base caller.
  q += "Purchased modules (code " + Int2Str(Price.ModuleCode) + "): " + kCrLf;
  const std::pair<bool, const char*> modules[] = {
      {In.ModSeqAsm, "  Standard seq assembly"},    {In.ModBatch, "  Batch sequence assembly"},
      {In.ModMutations, "  Mutation detection"},     {In.ModBaseCaller, "  Base caller"},
      {In.ModBatchProc, "  Batch sequence processing"}, {In.ModCmdLine, "  Command line tool"}};
  for (const auto& [checked, line] : modules)
    if (checked) q += line + kCrLf;
  q += kCrLf;

  // BundleText lines already end in CR LF, so with no bundle this leaves one blank line.
  q += Price.BundleText + kCrLf;
  // This follows the payment choice as ComputePrice left it, which may be card when the total
  // allows no wire transfer.
  if (In.Payment == pmWire) q += "WireTransfer fee: $20" + kCrLf;
  if (In.PO) q += "Order will be placed via PO. Press the 'Place order' button to obtain the invoice!" + kCrLf;
  // Total, not T: the rounded value that is charged.
  q += "TOTAL: $" + Real2Str(1, Price.Total) + kCrLf + kCrLf;
  if (In.Calif)
    q += kCrLf + "Additional tax (~8%) will be charged by USA government. This tax will add to the price displayed above." + kCrLf;
  return q;
}

std::string BuildOrderLink(const RPriceInput& In, const RPrice& Price, const RCustomer& Customer, bool DevSetup) {
  const std::string custom = std::string(In.Academic ? "Type-Academic" : "Type-Business") + "|" + Price.KindName +
                             "|NoOfLic:" + Int2Str(In.NoOfLic) + "|ModuleCode:" + Int2Str(Price.ModuleCode) + "|" +
                             Price.BundleText;
  // The quantity is always 1; the licence count travels inside custom2 and the whole price in
  // overridePrice.
  std::string link = std::string(kOrderPage) + "&quantity=1&enableCustom=Y&custom2=" + EncodeQueryValue(custom);
  const std::pair<const char*, const std::string*> fields[] = {
      {"companyName", &Customer.Company}, {"address1", &Customer.Address},   {"country", &Customer.Country},
      {"firstName", &Customer.FirstName}, {"lastName", &Customer.LastName}, {"email", &Customer.Email}};
  link += "&overridePrice=" + Real2Str(1, Price.Total);
  // Empty fields are still sent, as key= with no value.
  for (const auto& [key, value] : fields) link += std::string("&") + key + "=" + EncodeQueryValue(*value);
  // The development parameters come last, after the email field.
  if (DevSetup) link += "&language=ENGLISH&currency=USD";
  return link;
}

}  // namespace costwise
