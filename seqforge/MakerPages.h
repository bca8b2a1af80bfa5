#pragma once
// The maker's web pages and support address that the assembler links to: one table, so the
// addresses are changed in one place. The defaults are placeholders under a reserved domain.
#include <string>

namespace seqforge {

struct RMakerPages {
  std::string Home;
  std::string Tutorial;        // "Creating your first contig"
  std::string Manual;
  std::string Contact;
  std::string Faq;
  std::string Download;        // more tools
  std::string FeatureRequest;
  std::string Cite;            // how to cite the program
  std::string PriceCalculator;
  std::string NewsFolder;      // holds the news text; ends with '/'
  std::string NewsPage;
  std::string NewsSubscribe;
  std::string SupportEmail;
};

inline const RMakerPages kDefaultMakerPages{
    "https://www.example.org/corvo/",
    "https://www.example.org/corvo/tutorial-first-contig.html",
    "https://www.example.org/corvo/manual/",
    "https://www.example.org/contact.html",
    "https://www.example.org/corvo/faq.html",
    "https://www.example.org/download.html",
    "https://www.example.org/corvo/feature-request.html",
    "https://www.example.org/corvo/cite.html",
    "https://www.example.org/corvo/price-calculator.html",
    "https://www.example.org/corvo/news/",
    "https://www.example.org/corvo/news.html",
    "https://www.example.org/corvo/newsletter.html",
    "support@example.org",
};

// The table in use (tests point the news folder at a local server).
inline RMakerPages MakerPages = kDefaultMakerPages;

// A page of the on-line manual about Topic ("vector-removal", ...).
inline std::string HelpPage(const std::string& Topic) { return MakerPages.Manual + Topic + ".html"; }

// The news text the news window fetches.
inline std::string NewsUrl() { return MakerPages.NewsFolder + "NewsCorvo4b.txt"; }

}  // namespace seqforge
