/*
 * Network checks built from the interface list and the resolver: InternetConnected looks for a
 * usable interface, TestInternet adds a real download through DownloadToString and shows the first
 * failing step to the user, and GetLocalIP finds an IPv4 address, trying the host name before the
 * interfaces.
 */
#include "cInternet.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include "cIO.h"
#include "cInetDwnld.h"

namespace vantor {

const char* const TestInternetURL = "https://www.example.com/";

namespace {

bool IsLoopback(const in_addr& a) { return (ntohl(a.s_addr) >> 24) == 127; }

std::string Dotted(const in_addr& a) {
  char buf[INET_ADDRSTRLEN] = {};
  return inet_ntop(AF_INET, &a, buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace

bool InternetConnected() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  // The loop stops at the first interface that is not loopback, is both up and running, and has an
  // IPv4 or IPv6 address; a failed getifaddrs counts as not connected.
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    const int family = i->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return found;
}

bool TestInternet(const std::string& Url) {
  auto fail = [](const std::string& text) {
    ShowUserMessage(TMsgKind::mkError, text);
    return false;
  };
  if (!InternetConnected())
    return fail("The computer cannot access the Internet. Please check your Internet connection.");
  std::string page;
  // NoMessages makes the wait sleep instead of running the message pump; the page text is
  // discarded, since only completion decides.
  if (!DownloadToString(Url, page, /*NoMessages=*/true))
    return fail("The program cannot access the Internet. Please check your antivirus/firewall.");
  return true;
}

std::string GetLocalIP() {
  // The host name first, as the address others know this machine by; Debian maps it to a
  // loopback address, so the interfaces are the fall-back.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &res) == 0) {
      std::string ip;
      for (addrinfo* r = res; r && ip.empty(); r = r->ai_next) {
        const auto& a = reinterpret_cast<sockaddr_in*>(r->ai_addr)->sin_addr;
        if (!IsLoopback(a)) ip = Dotted(a);
      }
      freeaddrinfo(res);
      if (!ip.empty()) return ip;
    }
  }
  ifaddrs* list = nullptr;
  std::string ip;
  if (getifaddrs(&list) == 0) {
    // Unlike InternetConnected, this fall-back asks only for IFF_UP, not IFF_RUNNING.
    for (ifaddrs* i = list; i && ip.empty(); i = i->ifa_next) {
      if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
      const auto& a = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr;
      if (!IsLoopback(a)) ip = Dotted(a);
    }
    freeifaddrs(list);
  }
  return ip.empty() ? "No IP Address" : ip;
}

}  // namespace vantor
