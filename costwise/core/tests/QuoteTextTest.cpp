/*
 * Tests BuildQuote byte for byte, the rules of the customer block, the volume discount lines and
 * the encoding in BuildOrderLink. Priced runs ComputePrice on the copy it returns, so each quote
 * and link is built from the choices as ComputePrice settled them, as the window does. QueryValue
 * picks one parameter out of a link.
 */
#include "QuoteText.h"

#include <gtest/gtest.h>

#include <string>

#include "CostwiseHelpers.h"

using namespace costwise;

namespace {

struct RQuoted {
  RPriceInput In;
  RPrice Price;
};

RQuoted Priced(RPriceInput In) {
  // ComputePrice rewrites q.In in place, so the quote later sees settled choices such as the base
  // caller that mutation detection brings.
  RQuoted q{In, {}};
  q.Price = ComputePrice(q.In);
  // EXPECT, not ASSERT, because this helper returns a value.
  EXPECT_TRUE(q.Price.Ok);
  return q;
}

RPriceInput Business() {
  RPriceInput in;
  in.Academic = false;
  in.Payment = pmCard;
  return in;
}

// The query value of Key in Link ("" when absent).
std::string QueryValue(const std::string& Link, const std::string& Key) {
  // The leading '&' keeps a key from matching the tail of another key.
  const std::string tag = "&" + Key + "=";
  const size_t at = Link.find(tag);
  if (at == std::string::npos) return "<absent>";
  const size_t from = at + tag.size();
  // For the last parameter find returns npos, and a count that large makes substr take the rest of
  // the link.
  return Link.substr(from, Link.find('&', from) - from);
}

}  // namespace

TEST(Quote, WholeTextForAnAcademicOrderWithEverything) {
  // Academic and wire transfer by default, so the academic discount and the $20 fee both appear.
  RPriceInput in;
  in.NoOfLic = 2;
  in.ModMutations = true;
  in.Traceview = true;
  in.PO = true;
  in.Calif = true;
  in.DiscPercent = 5;
  in.DiscAmount = 30;
  in.DiscReason = "Conference";
  const RQuoted q = Priced(in);
  RCustomer c;
  c.Company = "Lab & Co";
  c.Address = "1 Main St";
  c.Country = "US";
  c.FirstName = "Ana";
  c.LastName = "Pop";
  c.Email = "ana@lab.org";
  const std::string rule(52, '=');
  // 1164 x 0.45 = 523.8 for the academic discount; module code 13 is bits 0, 2 and 3; the total
  // comes out at 1129.9.
  const std::string want =
      rule + "\r\n\r\n  DNA CORVO - Price details\r\n  Today: 05.03.2014 14:07\r\n\r\n" + kVendorName + "\r\n" +
      kVendorAddress1 + "\r\n" + kVendorAddress2 + "\r\n" + kVendorTaxIds + "\r\n\r\n" + rule + "\r\n" +
      "\r\nCustomer details: \r\n  Company: Lab & Co\r\n  Address: 1 Main St / US\r\n  Name: Ana\r\n  Email: ana@lab.org"
      "\r\n" + rule + "\r\n"
      "\r\n\r\nLicense type: Standard\r\n"
      "User type: Academic\r\n"
      "Quantity: 2 license(s)\r\n"
      "Price per license: $1164\r\n\r\n"
      "Discounts:\r\n  Academic discount: $523.8\r\n  Conference $30\r\n  Conference: 5%"
      "\r\n  Current volume discount: 10%. \r\n  Volume discount for the next license: 20%\r\n\r\n"
      "Purchased modules (code 13): \r\n  Standard seq assembly\r\n  Mutation detection\r\n  Base caller\r\n\r\n"
      "Bundle: Traceview (19.9)\r\n\r\n"
      "WireTransfer fee: $20\r\n"
      "Order will be placed via PO. Press the 'Place order' button to obtain the invoice!\r\n"
      "TOTAL: $1129.9\r\n\r\n"
      "\r\nAdditional tax (~8%) will be charged by USA government. This tax will add to the price displayed above.\r\n";
  EXPECT_EQ(BuildQuote(q.In, q.Price, c, "05.03.2014 14:07"), want);
}

TEST(Quote, SiteLicenceAndNoCustomer) {
  RPriceInput in = Business();
  in.Kind = lkSite;
  const RQuoted q = Priced(in);
  const std::string text = BuildQuote(q.In, q.Price, RCustomer{}, "today");
  EXPECT_EQ(text.find("Customer details"), std::string::npos);
  EXPECT_NE(text.find("License type: Site\r\nUser type: Business\r\nQuantity: unlimited\r\nInitial price: $5460\r\n\r\n"
                      "Discounts:\r\n\r\nPurchased modules (code 1): \r\n  Standard seq assembly\r\n\r\n\r\n"
                      "TOTAL: $5459.9\r\n\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("volume discount"), std::string::npos);
}

TEST(Quote, VolumeDiscountLines) {
  struct {
    int N;
    const char* Lines;
  } cases[] = {
      {1, "Discounts:\r\n  Current volume discount: 0%. \r\n  Volume discount for the next license: 10%\r\n\r\n"},
      {2, "Discounts:\r\n  Current volume discount: 10%. \r\n  Volume discount for the next license: 20%\r\n\r\n"},
      {4, "Discounts:\r\n  Current volume discount: 30%. \r\n\r\n"},
      // What the licence box holds before its delayed clamp: 10 x N and N + 1 stay exact.
      {214748366, "Discounts:\r\n  Current volume discount: 30%. \r\n\r\n"},
      {2147483647, "Discounts:\r\n  Current volume discount: 30%. \r\n\r\n"},
  };
  for (const auto& c : cases) {
    RPriceInput in = Business();
    in.NoOfLic = c.N;
    const RQuoted q = Priced(in);
    EXPECT_NE(BuildQuote(q.In, q.Price, {}, "x").find(c.Lines), std::string::npos) << c.N;
  }
}

TEST(Quote, CustomerBlockSkipsEmptyFieldsAndTheLastName) {
  RCustomer c;
  EXPECT_EQ(GetCustomerDetails(c), "");
  c.LastName = "Pop";
  EXPECT_EQ(GetCustomerDetails(c), "");
  c.Country = "RO";
  EXPECT_EQ(GetCustomerDetails(c), "");  // the country only goes with an address
  c.Email = "a@b.ro";
  EXPECT_EQ(GetCustomerDetails(c), "Customer details: \r\n  Email: a@b.ro");
  c.Address = "Str. Lunga 3";
  EXPECT_EQ(GetCustomerDetails(c), "Customer details: \r\n  Address: Str. Lunga 3 / RO\r\n  Email: a@b.ro");
}

TEST(OrderLink, CarriesTheOrderAndTheCustomer) {
  const RQuoted q = Priced(Business());
  const std::string empty = BuildOrderLink(q.In, q.Price, RCustomer{}, false);
  // Empty fields are still sent; the '|' separators in custom2 pass unencoded, and the empty
  // bundle text leaves a trailing '|'.
  EXPECT_EQ(empty, std::string(kOrderPage) +
                       "&quantity=1&enableCustom=Y&custom2=Type-Business|Standard|NoOfLic:1|ModuleCode:1|"
                       "&overridePrice=779.9&companyName=&address1=&country=&firstName=&lastName=&email=");

  RCustomer c;
  c.Company = "Smith Lab";
  c.Email = "ana.pop@lab.org";
  c.FirstName = "Ana";
  c.LastName = "Pop";
  c.Country = "RO";
  c.Address = "Str. 1";
  const std::string link = BuildOrderLink(q.In, q.Price, c, false);
  EXPECT_EQ(QueryValue(link, "companyName"), "Smith%20Lab");
  EXPECT_EQ(QueryValue(link, "email"), "ana.pop%40lab.org");
  EXPECT_EQ(QueryValue(link, "address1"), "Str.%201");
  EXPECT_EQ(QueryValue(link, "country"), "RO");
  EXPECT_EQ(QueryValue(link, "lastName"), "Pop");
  // No raw space may reach the link.
  EXPECT_EQ(link.find(' '), std::string::npos);
}

TEST(OrderLink, BundleLinesAreEncodedIntoTheCustomField) {
  RPriceInput in = Business();
  in.Traceview = true;
  const RQuoted q = Priced(in);
  const std::string link = BuildOrderLink(q.In, q.Price, {}, false);
  // The CR LF that ends the bundle line is encoded as %0D%0A.
  EXPECT_EQ(QueryValue(link, "custom2"), "Type-Business|Standard|NoOfLic:1|ModuleCode:1|Bundle:%20Traceview%20(19.9)%0D%0A");
  EXPECT_EQ(QueryValue(link, "overridePrice"), "799.9");
}

TEST(OrderLink, FieldsCannotAddOrChangeParameters) {
  const RQuoted q = Priced(Business());
  RCustomer c;
  // Every character that could end a value or start a parameter must come out percent-encoded.
  c.Company = "A&B=C+D#E%F";
  c.FirstName = "Zoë";
  c.LastName = "\xE2\x82\xAD";  // U+20AD, beyond what the plain encoding keeps
  const std::string link = BuildOrderLink(q.In, q.Price, c, false);
  EXPECT_EQ(QueryValue(link, "companyName"), "A%26B%3DC%2BD%23E%25F");
  // Non-ASCII text is encoded as its UTF-8 bytes here, unlike PercentEncodeURL's hex code units.
  EXPECT_EQ(QueryValue(link, "firstName"), "Zo%C3%AB");
  EXPECT_EQ(QueryValue(link, "lastName"), "%E2%82%AD");
  EXPECT_EQ(QueryValue(link, "overridePrice"), "779.9");
  // The '&' in the company name must not have started a parameter named B.
  EXPECT_EQ(link.find("&B="), std::string::npos);
}

TEST(OrderLink, DevelopmentCopyAsksForEnglishAndDollars) {
  const RQuoted q = Priced(Business());
  const std::string link = BuildOrderLink(q.In, q.Price, {}, true);
  // The development parameters must follow email, the last customer field.
  const std::string tail = "&email=&language=ENGLISH&currency=USD";
  ASSERT_GE(link.size(), tail.size());
  EXPECT_EQ(link.substr(link.size() - tail.size()), tail);
}
