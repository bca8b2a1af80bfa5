#pragma once
// The quote text and the order link that every price computation rebuilds. No Qt here.
#include <string>

#include "PriceRules.h"

namespace costwise {

struct RCustomer {
  std::string Company;
  std::string Address;
  std::string Country;  // two-letter code
  std::string FirstName;
  std::string LastName;
  std::string Email;
};

// The payment vendor who sells the licences: the seller block of the quote and the order page.
inline constexpr const char* kVendorName = "Paydesk Commerce Ltd.";
inline constexpr const char* kVendorAddress1 = "17 Ledger Lane, Suite 400";
inline constexpr const char* kVendorAddress2 = "Portland, OR 97201, USA";
inline constexpr const char* kVendorTaxIds = "Tax ID: 00-0000000   VAT ID: EU000000000";
inline constexpr const char* kOrderPage = "https://secure.paydesk.example/order/checkout?contract=2104857";

// "Customer details: " + CR LF + a line per filled field; "" when nothing is filled.
std::string GetCustomerDetails(const RCustomer& Customer);

// The quote for settled choices In and their successful Price; Today is the date and time as
// the user's locale writes them.
std::string BuildQuote(const RPriceInput& In, const RPrice& Price, const RCustomer& Customer,
                       const std::string& Today);

// The vendor's order page with the order and the customer in its query. Every value put into
// the link is encoded (EncodeQueryValue), so no field can add or change a parameter. A
// development copy (DevSetup) also asks for the English page in dollars.
std::string BuildOrderLink(const RPriceInput& In, const RPrice& Price, const RCustomer& Customer, bool DevSetup);

}  // namespace costwise
