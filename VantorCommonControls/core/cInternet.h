#pragma once
// Internet tests and the local address, beside the download thread.
#include <string>

namespace vantor {

// The page TestInternet fetches when no other is given.
extern const char* const TestInternetURL;

// True when a network interface other than the loopback one is up and has an address.
bool InternetConnected();

// InternetConnected, then a fetch of a public page (no message processing while waiting).
// Shows the failing step as an error to the user and returns False; True when both pass.
bool TestInternet(const std::string& Url = TestInternetURL);

// First IPv4 address of the local host that is not a loopback one, as dotted text; "No IP
// Address" when there is none.
std::string GetLocalIP();

}  // namespace vantor
