// The calculator window driven as a user drives it: clicks, typed quantities, the shown total,
// the quote pane, the saved quote, the order link handed to the browser and the settings file.
#include "FormMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "IniFile.h"
#include "ScreenFit.h"
#include "InternetLabel.h"
#include "TestData.h"
#include "VantorColors.h"
#include "VantorRichLog.h"
#include "VantorTPU.h"
#include "cIO.h"
#include "cSpinBoxes.h"

namespace fs = std::filesystem;
using costwise::TMainForm;

namespace {

struct RShown {
  vantor::TMsgKind Kind;
  std::string Text;
};

// On the indicator: a check box or radio button reacts only on its indicator and text.
void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2)); }

// Replaces a spin edit's text by typing, as a user does.
void TypeInto(QSpinBox* s, const QString& Text) {
  s->setFocus();
  QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(s, Text);
}

void TypeInto(QLineEdit* e, const QString& Text) {
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, Text);
}

// What a user types into the file dialog's name field.
void TypeFileName(QFileDialog* d, const std::string& Name) {
  auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  edit->setText(QString::fromStdString(Name));
}

std::string Total(const TMainForm& f) { return f.lblTotal->text().toStdString(); }
std::string Quote(const TMainForm& f) { return f.Log->toPlainText().toStdString(); }

uint32_t TextColor(const QWidget* w) { return vantor::FromQColor(w->palette().color(QPalette::WindowText)); }

bool WaitUntil(const std::function<bool()>& Done, int Ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!Done() && t.elapsed() < Ms) QTest::qWait(10);
  return Done();
}

// Each test gets its own HOME and XDG folders, an existing settings file (no first run) unless
// it removes it, a program folder and a current folder for the marker files, an xdg-open that
// records what it is asked to open, and a notifier that records the boxes and answers yes.
class CostwiseWindow : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "PATH"}) {
      const char* v = std::getenv(var);
      FSaved[var] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    setenv("HOME", (dir.path() / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    for (const char* d : {"home", "config", "data/Costwise", "prog", "cwd", "bin"}) fs::create_directories(dir.path() / d);
    const fs::path opener = dir.path() / "bin/xdg-open";
    testsupport::WriteAll(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + OpenedFile() + "\"\n");
    ::chmod(opener.c_str(), 0755);
    setenv("PATH", ((dir.path() / "bin").string() + ":" + FSaved["PATH"].value_or("/usr/bin:/bin")).c_str(), 1);
    testsupport::WriteAll(IniPath(), "[Window]\nMaximized=0\n");
    FOldCwd = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString((dir.path() / "cwd").string()));
    AppName = costwise::kAppName;
    vantor::SetUserNotifier({[this](vantor::TMsgKind k, const std::string& t) { shown.push_back({k, t}); },
                             [this](const std::string& q) {
                               asked.push_back(q);
                               return true;
                             }});
  }
  void TearDown() override {
    form.reset();
    vantor::SetUserNotifier({});
    QDir::setCurrent(FOldCwd);
    for (const auto& [name, old] : FSaved) {
      if (old) setenv(name.c_str(), old->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

  TMainForm& Start() {
    form = std::make_unique<TMainForm>();
    form->ProgramFolder = (dir.path() / "prog").string() + "/";
    form->LateInitialize();
    form->PageCtrl->setCurrentWidget(form->tabCustomize);
    return *form;
  }
  // Closes the window as the user does; the settings are written then.
  void Close() {
    form->close();
    form.reset();
  }

  std::string IniPath() const { return (dir.path() / "data/Costwise/Costwise.ini").string(); }
  std::string OpenedFile() const { return (dir.path() / "opened.txt").string(); }
  std::vector<std::string> Texts(vantor::TMsgKind Kind) const {
    std::vector<std::string> v;
    for (const RShown& s : shown)
      if (s.Kind == Kind) v.push_back(s.Text);
    return v;
  }

  // Business, standard, card, no purchase order: the plain 780 licence.
  TMainForm& StartPlainBusiness() {
    TMainForm& f = Start();
    Click(f.radTypeBus);
    Click(f.chkPO);  // checked by default
    Click(f.radPayCC);
    EXPECT_FALSE(f.chkPO->isChecked());
    EXPECT_TRUE(f.radPayCC->isChecked());
    return f;
  }

  testsupport::TempDir dir;
  std::unique_ptr<TMainForm> form;
  std::vector<RShown> shown;
  std::vector<std::string> asked;

private:
  std::map<std::string, std::optional<std::string>> FSaved;
  QString FOldCwd;
};

}  // namespace

TEST_F(CostwiseWindow, StartsWithTheDefaultChoicesAndTheirPrice) {
  TMainForm& f = Start();
  EXPECT_EQ(f.windowTitle().toStdString(), "Costwise v1.0.0");
  EXPECT_TRUE(f.radTypeAca->isChecked());
  EXPECT_TRUE(f.radLicSingle->isChecked());
  EXPECT_TRUE(f.radPayWire->isChecked());
  EXPECT_TRUE(f.chkPO->isChecked());
  // 780 - 45% = 429, + 20 wire transfer + 25 purchase order.
  EXPECT_EQ(Total(f), "Total: $474");
  const std::string q = Quote(f);
  EXPECT_NE(q.find("User type: Academic\nQuantity: 1 license(s)\nPrice per license: $780"), std::string::npos) << q;
  EXPECT_NE(q.find("WireTransfer fee: $20"), std::string::npos);
  EXPECT_NE(q.find("TOTAL: $474"), std::string::npos);
  EXPECT_FALSE(f.PageCtrl->isTabVisible(f.PageCtrl->indexOf(f.tabUpgrade)));
  EXPECT_FALSE(f.PageCtrl->isTabVisible(f.PageCtrl->indexOf(f.tabDiscounts)));
  EXPECT_TRUE(f.btnCopyLink->isHidden());
  // Without the "Copy link" button the link is in the pane instead.
  EXPECT_NE(q.find("Purchase link: \n   " + f.OrderLink()), std::string::npos) << q;
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(asked.empty());

  // The note stays hidden at start-up, is red the first time it shows and grey from then on.
  EXPECT_TRUE(f.lblNotFinal->isHidden());
  Click(f.radTypeBus);
  EXPECT_FALSE(f.lblNotFinal->isHidden());
  EXPECT_EQ(TextColor(f.lblNotFinal), 0x0000FFu);
  Click(f.radTypeAca);
  EXPECT_EQ(TextColor(f.lblNotFinal), 0x808080u);
}

TEST_F(CostwiseWindow, TypedQuantitiesGiveTheVolumePrices) {
  TMainForm& f = StartPlainBusiness();
  EXPECT_EQ(Total(f), "Total: $779.9");
  const std::pair<const char*, const char*> cases[] = {{"2", "Total: $1404"}, {"3", "Total: $1872"}, {"5", "Total: $2964"}};
  for (const auto& [n, total] : cases) {
    TypeInto(f.spnNoOfLic, QString::fromLatin1(n));
    EXPECT_EQ(Total(f), total) << n;
    EXPECT_NE(Quote(f).find(std::string("Quantity: ") + n + " license(s)"), std::string::npos);
  }
  EXPECT_NE(Quote(f).find("Current volume discount: 30%. "), std::string::npos);

  Click(f.radTypeAca);
  TypeInto(f.spnNoOfLic, QStringLiteral("2"));
  EXPECT_EQ(Total(f), "Total: $772");

  // Until the pause is over the box holds any int, and is priced as it stands: 429 + (N - 1) x 300.
  f.spnNoOfLic->setValue(214748366);
  EXPECT_EQ(Total(f), "Total: $64424509929");
  EXPECT_NE(Quote(f).find("Current volume discount: 30%. "), std::string::npos);
  EXPECT_TRUE(WaitUntil([&] { return f.spnNoOfLic->value() == 99999; }));
  EXPECT_EQ(Total(f), "Total: $29999829");

  // A typed value beyond the limit is pulled back after a short pause, and priced again.
  TypeInto(f.spnNoOfLic, QStringLiteral("0"));
  EXPECT_TRUE(WaitUntil([&] { return f.spnNoOfLic->value() == 1; }));
  EXPECT_EQ(Total(f), "Total: $429");
}

TEST_F(CostwiseWindow, LicenceKindsChangeTheControlsAndThePrice) {
  TMainForm& f = StartPlainBusiness();
  TypeInto(f.spnNoOfLic, QStringLiteral("4"));
  Click(f.chkUpgrades);
  ASSERT_TRUE(f.chkUpgrades->isChecked());

  Click(f.radLicSite);
  EXPECT_EQ(f.spnNoOfLic->value(), 1);
  EXPECT_FALSE(f.grpQuantity->isEnabled());
  EXPECT_FALSE(f.spnNoOfLic->isEnabled());
  EXPECT_TRUE(f.lblVolumeDisc->isHidden());
  Click(f.chkUpgrades);
  EXPECT_EQ(Total(f), "Total: $5459.9");
  EXPECT_NE(Quote(f).find("Quantity: unlimited\nInitial price: $5460"), std::string::npos);

  // Renting: no upgrades; 123.4 is too little for a wire transfer but enough for a purchase order.
  Click(f.chkUpgrades);
  Click(f.radPayWire);
  Click(f.radLicRnt);
  EXPECT_FALSE(f.chkUpgrades->isChecked());
  EXPECT_FALSE(f.chkUpgrades->isEnabled());
  EXPECT_TRUE(f.grpQuantity->isEnabled());
  EXPECT_FALSE(f.radPayWire->isEnabled());
  EXPECT_TRUE(f.radPayCC->isChecked());
  EXPECT_EQ(Total(f), "Total: $124");
  Click(f.chkPO);
  EXPECT_TRUE(f.chkPO->isChecked());
  EXPECT_TRUE(f.radPayCC->isChecked());
  EXPECT_EQ(Total(f), "Total: $149");

  TypeInto(f.spnRentMonths, QStringLiteral("2"));
  Click(f.chkModBatch);
  Click(f.chkPO);
  EXPECT_EQ(Total(f), "Total: $399.9");
  EXPECT_NE(Quote(f).find("License type: Rent_1M"), std::string::npos);

  Click(f.radLicSingle);
  EXPECT_TRUE(f.chkUpgrades->isEnabled());
  EXPECT_TRUE(f.radPayWire->isEnabled());
}

TEST_F(CostwiseWindow, ModulesAndTheirDependencies) {
  TMainForm& f = StartPlainBusiness();
  Click(f.chkModMutations);
  EXPECT_TRUE(f.chkModBaseCaller->isChecked());
  EXPECT_EQ(Total(f), "Total: $1164");
  EXPECT_NE(Quote(f).find("Purchased modules (code 13): \n  Standard seq assembly\n  Mutation detection\n  Base caller\n"),
            std::string::npos);

  Click(f.chkModSeqAsm);
  EXPECT_TRUE(f.chkModSeqAsm->isChecked());
  Click(f.chkModBasics);
  EXPECT_TRUE(f.chkModBasics->isChecked());

  Click(f.chkTraceview);
  EXPECT_NE(Quote(f).find("Bundle: Traceview (19.9)"), std::string::npos);
  EXPECT_NE(f.OrderLink().find("Bundle:%20Traceview%20(19.9)%0D%0A&overridePrice=1184"), std::string::npos) << f.OrderLink();
}

TEST_F(CostwiseWindow, StaffDiscountsNeedTheMarkerAndAReason) {
  testsupport::WriteAll(dir.path() / "prog/ShowDiscount", "");
  TMainForm& f = Start();
  ASSERT_TRUE(f.PageCtrl->isTabVisible(f.PageCtrl->indexOf(f.tabDiscounts)));
  EXPECT_TRUE(f.lblDiscEnabled->isHidden());
  f.PageCtrl->setCurrentWidget(f.tabDiscounts);

  // Each typed digit prices again: 1, 10, 100 off the 429 before the fees, then 1000 is too much.
  TypeInto(f.spnDiscAmount, QStringLiteral("1000"));
  EXPECT_FALSE(f.lblDiscEnabled->isHidden());
  const auto warnings = Texts(vantor::TMsgKind::mkWarning);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "Reason for discount not specified!");
  const auto errors = Texts(vantor::TMsgKind::mkError);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "Cannot compute price. Please contact us!");
  EXPECT_EQ(Total(f), "Total: $374");

  // The refused total had already taken wire transfer and purchase order away.
  EXPECT_TRUE(f.radPayCC->isChecked());
  EXPECT_FALSE(f.chkPO->isChecked());

  shown.clear();
  TypeInto(f.edtDiscReason, QStringLiteral("Workshop"));
  TypeInto(f.spnDiscAmount, QStringLiteral("30"));
  Click(f.btnApply2);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Total(f), "Total: $399");
  EXPECT_NE(Quote(f).find("  Workshop $30"), std::string::npos);
}

TEST_F(CostwiseWindow, CustomerDetailsGoIntoQuoteAndLink) {
  TMainForm& f = Start();
  f.PageCtrl->setCurrentWidget(f.tabCustomer);
  TypeInto(f.edtCompanyName, QStringLiteral("Smith & Sons"));
  TypeInto(f.edtFirstName, QStringLiteral("Ana"));
  TypeInto(f.edtLastName, QStringLiteral("Pop"));
  TypeInto(f.edtUserEmail, QStringLiteral("ana@lab"));
  EXPECT_EQ(vantor::FromQColor(f.edtUserEmail->palette().color(QPalette::Base)), 0xD0D0FFu);
  TypeInto(f.edtUserEmail, QStringLiteral("ana@lab.org"));
  EXPECT_EQ(vantor::FromQColor(f.edtUserEmail->palette().color(QPalette::Base)), 0xC5DFC5u);
  // Typing alone does not change the quote; "Apply" does.
  EXPECT_EQ(Quote(f).find("Customer details"), std::string::npos);
  Click(f.btnApply);
  EXPECT_NE(Quote(f).find("Customer details: \n  Company: Smith & Sons\n  Name: Ana\n  Email: ana@lab.org"), std::string::npos)
      << Quote(f);
  const std::string& link = f.OrderLink();
  EXPECT_NE(link.find("&companyName=Smith%20%26%20Sons&address1=&country=&firstName=Ana&lastName=Pop&email=ana%40lab.org"),
            std::string::npos)
      << link;

  Click(f.btnClear);
  for (QLineEdit* e : {f.edtCompanyName, f.edtUserAddress, f.edtCountry, f.edtFirstName, f.edtLastName, f.edtUserEmail})
    EXPECT_TRUE(e->text().isEmpty());

  QTest::mouseClick(f.lblDetails, Qt::LeftButton, Qt::NoModifier, f.lblDetails->rect().center());
  EXPECT_EQ(f.PageCtrl->currentWidget(), f.tabInfo);
}

TEST_F(CostwiseWindow, PlaceOrderKeepsTheQuoteAndOpensTheLink) {
  TMainForm& f = StartPlainBusiness();
  Click(f.btnPlaceOrder);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(OpenedFile()); }));
  EXPECT_EQ(testsupport::ReadAll(OpenedFile()), f.OrderLink() + "\n");
  EXPECT_NE(f.OrderLink().find("custom2=Type-Business|Standard|NoOfLic:1|ModuleCode:1|&overridePrice=779.9"), std::string::npos);

  std::vector<fs::path> quotes;
  for (const auto& e : fs::directory_iterator(dir.path() / "data/Costwise"))
    if (e.path().extension() == ".RTF") quotes.push_back(e.path());
  ASSERT_EQ(quotes.size(), 1u);
  const std::string name = quotes[0].filename().string();
  EXPECT_EQ(name.rfind("DNA Corvo customized price-", 0), 0u) << name;
  EXPECT_EQ(name.size(), std::string("DNA Corvo customized price-14-03-05 14.07.09.RTF").size()) << name;
  const std::string rtf = testsupport::ReadAll(quotes[0]);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("TOTAL: $779.9"), std::string::npos);
  EXPECT_TRUE(shown.empty());
}

// A copy that cannot be kept does not stop the order, but the user is told that it was not kept.
TEST_F(CostwiseWindow, PlaceOrderSaysWhenItsCopyOfTheQuoteWasNotKept) {
  TMainForm& f = StartPlainBusiness();
  // The data folder is a file now: no copy can go there.
  fs::remove_all(dir.path() / "data/Costwise");
  testsupport::WriteAll(dir.path() / "data/Costwise", "");
  Click(f.btnPlaceOrder);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(OpenedFile()); }));
  EXPECT_EQ(testsupport::ReadAll(OpenedFile()), f.OrderLink() + "\n");
  const auto warnings = Texts(vantor::TMsgKind::mkWarning);
  ASSERT_EQ(warnings.size(), 1u);
  const std::string copy = (dir.path() / "data/Costwise/DNA Corvo customized price-").string();
  EXPECT_EQ(warnings[0].rfind(CannotWriteMessage(copy).substr(0, 17 + copy.size()), 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("this copy of the quote was not kept"), std::string::npos) << warnings[0];
  EXPECT_EQ(shown.size(), 1u);
}

// A quote file that cannot be written is said with the cannot-write message, and no shortcut
// is left beside it.
TEST_F(CostwiseWindow, SavePriceDetailsSaysWhenTheQuoteCannotBeWritten) {
  TMainForm& f = StartPlainBusiness();
  // A link into a folder that does not exist: the folder of the name is there, the file cannot be.
  fs::create_directories(dir.path() / "quotes");
  const fs::path target = dir.path() / "quotes/q.rtf";
  fs::create_symlink(dir.path() / "quotes/missing/q.rtf", target);
  QTimer::singleShot(0, [&] {
    WaitUntil([&] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      TypeFileName(d, target.string());
      QMetaObject::invokeMethod(d, "accept");
    }
  });
  Click(f.btnGetQuote);
  EXPECT_EQ(Texts(vantor::TMsgKind::mkError), std::vector<std::string>{CannotWriteMessage(target.string())});
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_FALSE(fs::exists(dir.path() / "quotes/missing"));
  EXPECT_FALSE(fs::exists(dir.path() / "quotes/Place order now.url"));
}

TEST_F(CostwiseWindow, SavePriceDetailsWritesQuoteAndShortcut) {
  TMainForm& f = StartPlainBusiness();
  const fs::path target = dir.path() / "quotes/new folder/My quote.rtf";
  bool sawDialog = false;
  std::string dialogTitle, dialogFile;
  QTimer::singleShot(0, [&] {
    WaitUntil([&] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    sawDialog = true;
    dialogTitle = d->windowTitle().toStdString();
    dialogFile = d->selectedFiles().value(0).toStdString();
    TypeFileName(d, target.string());
    QMetaObject::invokeMethod(d, "accept");
  });
  Click(f.btnGetQuote);
  ASSERT_TRUE(sawDialog);
  EXPECT_EQ(dialogTitle, "Save DNA Corvo quote");
  EXPECT_EQ(dialogFile, (dir.path() / "home/Desktop/DNA Corvo quote/DNA Corvo price tag.rtf").string());
  ASSERT_TRUE(fs::exists(target)) << (shown.empty() ? "" : shown.back().Text);
  EXPECT_NE(testsupport::ReadAll(target).find("TOTAL: $779.9"), std::string::npos);
  TIniFile url((target.parent_path() / "Place order now.url").string());
  EXPECT_EQ(url.ReadString("InternetShortcut", "URL", ""), f.OrderLink());

  // A folder that cannot be made is said, and nothing is written.
  testsupport::WriteAll(dir.path() / "blocker", "");
  QTimer::singleShot(0, [&] {
    WaitUntil([&] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      TypeFileName(d, (dir.path() / "blocker/sub/q.rtf").string());
      QMetaObject::invokeMethod(d, "accept");
    }
  });
  Click(f.btnGetQuote);
  const auto errors = Texts(vantor::TMsgKind::mkError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Cannot create folder: " + (dir.path() / "blocker/sub/").string() + "CRLF", 0), 0u) << errors[0];
  EXPECT_FALSE(fs::exists(dir.path() / "blocker/sub"));
}

TEST_F(CostwiseWindow, CopyLinkWithItsMarker) {
  testsupport::WriteAll(dir.path() / "cwd/ShowCopyLink", "");
  TMainForm& f = Start();
  ASSERT_FALSE(f.btnCopyLink->isHidden());
  EXPECT_EQ(Quote(f).find("Purchase link"), std::string::npos);
  QApplication::clipboard()->clear();
  Click(f.btnCopyLink);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), f.OrderLink());
}

TEST_F(CostwiseWindow, DevelopmentCopyAsksForEnglishPage) {
  testsupport::WriteAll(dir.path() / ("prog/" + AppExeName() + ".dpr"), "");
  TMainForm& f = Start();
  const std::string tail = "&language=ENGLISH&currency=USD";
  ASSERT_GT(f.OrderLink().size(), tail.size());
  EXPECT_EQ(f.OrderLink().substr(f.OrderLink().size() - tail.size()), tail);
}

TEST_F(CostwiseWindow, ChoicesAreKeptInTheSettingsFile) {
  {
    TMainForm& f = StartPlainBusiness();
    Click(f.radLicRnt);
    TypeInto(f.spnRentMonths, QStringLiteral("5"));
    Click(f.chkModBatch);
    Click(f.chkFlowlab);
    Click(f.chkCalif);
    f.PageCtrl->setCurrentWidget(f.tabCustomer);
    TypeInto(f.edtCountry, QStringLiteral("DE"));
    TypeInto(f.edtUserEmail, QStringLiteral("x@y.de"));
    f.setGeometry(70, 80, 1100, 950);
    EXPECT_NE(Total(f).find(" + California tax"), std::string::npos);
    Close();
  }
  TIniFile ini(IniPath());
  EXPECT_FALSE(ini.ReadBool("Window", "Maximized", true));
  EXPECT_EQ(ini.ReadInteger("Window", "Left", 0), 70);
  EXPECT_EQ(ini.ReadInteger("Window", "Top", 0), 80);
  EXPECT_EQ(ini.ReadInteger("Window", "ClientWidth", 0), 1100);
  EXPECT_EQ(ini.ReadInteger("Window", "ClientHeight", 0), 950);
  EXPECT_EQ(ini.ReadInteger("Window", "Last_used_tab", -1), 0);
  EXPECT_TRUE(ini.ReadBool("LicenseType", "radLicRnt", false));
  EXPECT_FALSE(ini.ReadBool("LicenseType", "radLicSingle", true));
  EXPECT_EQ(ini.ReadInteger("LicenseType", "spnRentMonths", 0), 5);
  EXPECT_TRUE(ini.ReadBool("UserType", "radTypeBus", false));
  EXPECT_TRUE(ini.ReadBool("PaymentMeth", "radPayCC", false));
  EXPECT_FALSE(ini.ReadBool("PaymentMeth", "chkPO", true));
  EXPECT_TRUE(ini.ReadBool("Modules", "chkModBatch", false));
  EXPECT_TRUE(ini.ReadBool("Bundle", "chkFlowlab", false));
  EXPECT_TRUE(ini.ReadBool("Bundle", "chkCalif", false));
  EXPECT_EQ(ini.ReadString("UserData", "edtCountry", ""), "DE");
  EXPECT_EQ(ini.ReadString("Rdcr", "Percent", ""), "0");
  EXPECT_FALSE(ini.ValueExists("LicenseType", "radLicNetw"));

  form = std::make_unique<TMainForm>();
  form->LateInitialize();
  TMainForm& f = *form;
  EXPECT_EQ(f.geometry(), QRect(70, 80, 1100, 950));
  EXPECT_EQ(f.PageCtrl->currentWidget(), f.tabCustomer);
  EXPECT_TRUE(f.radLicRnt->isChecked());
  EXPECT_TRUE(f.radTypeBus->isChecked());
  EXPECT_EQ(f.spnRentMonths->value(), 5);
  EXPECT_TRUE(f.chkModBatch->isChecked());
  EXPECT_TRUE(f.chkFlowlab->isChecked());
  EXPECT_FALSE(f.chkUpgrades->isEnabled());
  EXPECT_EQ(f.edtUserEmail->text().toStdString(), "x@y.de");
  // 5 x 102 + 45.4 = 555.4, + 29.9 for Flowlab.
  EXPECT_EQ(Total(f), "Total: $586 + California tax");
}

TEST_F(CostwiseWindow, BadSettingsGiveUsableChoices) {
  testsupport::WriteAll(IniPath(),
                        "[Window]\nLast_used_tab=2\n[Licenses]\nspnNoOfLic=-5\n[LicenseType]\nradLicSingle=0\n"
                        "spnRentMonths=99\n[UserType]\nradTypeAca=maybe\n[Rdcr]\nPercent=x\nAmount=\n");
  form = std::make_unique<TMainForm>();
  form->ProgramFolder = (dir.path() / "prog").string() + "/";
  form->LateInitialize();
  TMainForm& f = *form;
  // The hidden upgrade page is never shown.
  EXPECT_EQ(f.PageCtrl->currentWidget(), f.tabCustomize);
  EXPECT_EQ(f.spnNoOfLic->value(), 1);
  EXPECT_EQ(f.spnRentMonths->value(), 12);
  EXPECT_TRUE(f.radLicSingle->isChecked());
  EXPECT_TRUE(f.radTypeAca->isChecked());
  EXPECT_EQ(f.spnDiscPercent->value(), 0);
  EXPECT_EQ(Total(f), "Total: $474");
  EXPECT_TRUE(shown.empty());
}

TEST_F(CostwiseWindow, FirstRunOffersTheShortcutOnce) {
  fs::remove(IniPath());
  {
    TMainForm& f = Start();
    EXPECT_TRUE(f.FirstRun());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Do you want a desktop shortcut for this program?");
    const auto infos = Texts(vantor::TMsgKind::mkInfo);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].rfind("This program is fully documented.", 0), 0u);
    const std::string shortcut = testsupport::ReadAll(dir.path() / "home/Desktop/Costwise.desktop");
    EXPECT_NE(shortcut.find("Name=Costwise"), std::string::npos) << shortcut;
    Close();
  }
  asked.clear();
  shown.clear();
  TMainForm& f = Start();
  EXPECT_FALSE(f.FirstRun());
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(CostwiseWindow, InfoPageLinksAndFolder) {
  TMainForm& f = Start();
  f.PageCtrl->setCurrentWidget(f.tabInfo);
  EXPECT_EQ(f.lblAppName->text().toStdString(), "Costwise");
  EXPECT_EQ(f.lblVersion->text().toStdString(), "v1.0.0");
  QTest::mouseClick(f.lblHowToOrder, Qt::LeftButton, Qt::NoModifier, f.lblHowToOrder->rect().center());
  Click(f.btnMigrate);
  ASSERT_TRUE(WaitUntil([&] { return testsupport::ReadAll(OpenedFile()).find("Costwise/\n") != std::string::npos; }));
  EXPECT_EQ(testsupport::ReadAll(OpenedFile()),
            std::string(costwise::kHowToOrderPage) + "\n" + (dir.path() / "data/Costwise/").string() + "\n");
}

TEST(DelayedSpinEdit, ReportsAfterThePauseAndKeepsItsLimits) {
  TVantorSpinEdit s;
  EXPECT_EQ(s.Delay(), 1500);
  EXPECT_THROW(s.SetDelay(-1), vantor::ERangeError);
  s.SetDelay(50);
  s.SetMinValue(1);
  s.SetMaxValue(12);
  int changes = 0, delayed = 0;
  QObject::connect(&s, &QSpinBox::valueChanged, [&] { ++changes; });
  QObject::connect(&s, &TVantorSpinEdit::OnChanged, [&] { ++delayed; });
  s.setValue(40);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(delayed, 0);
  EXPECT_TRUE(s.Timer()->isActive());
  ASSERT_TRUE(WaitUntil([&] { return delayed > 0; }));
  EXPECT_EQ(s.value(), 12);
  QTest::qWait(150);
  EXPECT_EQ(delayed, 1);

  // A limit of 0 is no limit.
  s.SetMinValue(0);
  s.setValue(-7);
  ASSERT_TRUE(WaitUntil([&] { return delayed == 2; }));
  EXPECT_EQ(s.value(), -7);

  s.SetDelay(0);
  s.setValue(3);
  EXPECT_FALSE(s.Timer()->isActive());
}

// The calculator on a laptop screen: with its own bounds and with bounds saved on a 2560x1440
// screen it opens inside the screen, its Total and buttons in view and every option group
// reachable by scrolling.
TEST_F(CostwiseWindow, ScreenFitWindowAndItsTotalStayOnScreen) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  struct Case {
    const char* Name;
    const char* Ini;
  };
  const Case cases[] = {
      {"defaults", "[Window]\nMaximized=0\n"},
      {"saved on a 2560x1440 screen", "[Window]\nMaximized=0\nTop=1000\nLeft=1900\nClientWidth=840\nClientHeight=817\n"},
      {"taller than the screen", "[Window]\nMaximized=0\nTop=0\nLeft=0\nClientWidth=2400\nClientHeight=1400\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    testsupport::WriteAll(IniPath(), c.Ini);
    TMainForm& f = Start();
    testsupport::SettleWindows();
    EXPECT_TRUE(testsupport::WindowOnScreen(&f));
    for (QWidget* w : std::initializer_list<QWidget*>{f.lblTotal, f.btnPlaceOrder, f.btnGetQuote})
      EXPECT_TRUE(testsupport::ControlReachable(w)) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{f.grpUserType, f.grpPayment, f.chkCalif}) {
      f.scrOptions->ensureWidgetVisible(w, 0, 0);
      EXPECT_TRUE(testsupport::ControlReachable(w)) << w->objectName().toStdString();
    }
    Close();
  }
}

// Without stored bounds the window opens as tall as its option groups need, the "Payment" group
// (whose choices add fees) in view without scrolling; on a screen too low for that it takes the
// available height and the groups scroll. Stored bounds are kept as they are.
TEST_F(CostwiseWindow, ScreenFitWithoutStoredBoundsEveryOptionGroupShows) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  struct Case {
    const char* Name;
    const char* Ini;  // nullptr: no settings file, a first start
  };
  const Case cases[] = {
      {"first start", nullptr},
      {"no bounds stored", "[Window]\nMaximized=0\n"},
      {"bounds stored", "[Window]\nMaximized=0\nTop=40\nLeft=40\nClientWidth=840\nClientHeight=660\n"},
  };
  const QRect area = testsupport::AvailableArea();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Ini) testsupport::WriteAll(IniPath(), c.Ini);
    else fs::remove(IniPath());
    TMainForm& f = Start();
    testsupport::SettleWindows();
    EXPECT_TRUE(testsupport::WindowOnScreen(&f));
    const QScrollBar* bar = f.scrOptions->verticalScrollBar();
    if (std::string(c.Name) == "bounds stored") {
      EXPECT_EQ(f.geometry(), QRect(40, 40, 840, 660));
    } else if (area.height() >= 1000) {
      EXPECT_EQ(bar->maximum(), 0) << "the option groups scroll in a window of " << f.height();
      for (QWidget* w : std::initializer_list<QWidget*>{f.grpPayment, f.chkPO, f.chkCalif})
        EXPECT_TRUE(testsupport::ControlReachable(w)) << w->objectName().toStdString();
      EXPECT_LT(f.frameGeometry().height(), area.height()) << "taller than the options need";
    } else {
      EXPECT_EQ(f.frameGeometry().height(), area.height()) << "not as tall as the screen allows";
      EXPECT_GT(bar->maximum(), 0);
      f.scrOptions->ensureWidgetVisible(f.grpPayment, 0, 0);
      EXPECT_TRUE(testsupport::ControlReachable(f.grpPayment));
    }
    Close();
  }
}

namespace {

// Calls Seen each time its window is shown.
class TShowSpy : public QObject {
public:
  TShowSpy(QWidget* Window, std::function<void()> Seen) : QObject(Window), FSeen(std::move(Seen)) {
    Window->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Show) FSeen();
    return false;
  }

private:
  std::function<void()> FSeen;
};

}  // namespace

TEST_F(CostwiseWindow, TheStaffPageAndCopyButtonAreSettledBeforeTheWindowIsSeen) {
  struct RCase {
    bool FirstRun, Discount, CopyLink;
  };
  for (const RCase c : {RCase{true, false, false}, RCase{true, true, true}, RCase{false, false, false},
                        RCase{false, true, false}, RCase{false, false, true}}) {
    SCOPED_TRACE(testing::Message() << "first run " << c.FirstRun << ", ShowDiscount " << c.Discount
                                    << ", ShowCopyLink " << c.CopyLink);
    if (c.FirstRun) fs::remove(IniPath());
    else testsupport::WriteAll(IniPath(), "[Window]\nMaximized=0\n");
    for (const auto& [marker, wanted] : {std::pair{dir.path() / "prog/ShowDiscount", c.Discount},
                                         std::pair{dir.path() / "cwd/ShowCopyLink", c.CopyLink}}) {
      if (wanted) testsupport::WriteAll(marker, "");
      else fs::remove(marker);
    }
    form = std::make_unique<TMainForm>();
    form->ProgramFolder = (dir.path() / "prog").string() + "/";
    TMainForm& f = *form;
    // What the user sees each time the window is shown and while each first-run box is up:
    // the Discounts tab, the copy button, the page, the total.
    std::vector<std::tuple<bool, bool, QWidget*, std::string>> seen;
    auto look = [&] {
      if (f.isVisible())
        seen.push_back({f.PageCtrl->isTabVisible(f.PageCtrl->indexOf(f.tabDiscounts)), !f.btnCopyLink->isHidden(),
                        f.PageCtrl->currentWidget(), Total(f)});
    };
    new TShowSpy(&f, look);
    vantor::SetUserNotifier({[&](vantor::TMsgKind k, const std::string& t) {
                               look();
                               shown.push_back({k, t});
                             },
                             [&](const std::string&) {
                               look();
                               return false;
                             }});
    f.LateInitialize();
    ASSERT_EQ(seen.size(), c.FirstRun ? 3u : 1u);
    for (const auto& [discounts, copyLink, page, total] : seen) {
      EXPECT_EQ(discounts, c.Discount);
      EXPECT_EQ(copyLink, c.CopyLink);
      EXPECT_EQ(page, f.tabCustomize);
      EXPECT_EQ(total, "Total: $474");
    }
    Close();
  }
}

TEST_F(CostwiseWindow, TheQuoteOpensAtItsStartWhicheverPageWasLast) {
  // The order link is the quote's longest line, far wider than the pane.
  for (const char* lastTab : {"0", "1", "4"}) {
    SCOPED_TRACE(std::string("Last_used_tab=") + lastTab);
    // A low window, so that the quote is also taller than its pane.
    testsupport::WriteAll(IniPath(), std::string("[Window]\nMaximized=0\nTop=50\nLeft=50\nClientWidth=840\n"
                                                 "ClientHeight=500\nLast_used_tab=") + lastTab +
                                         "\n[UserData]\nedtCompanyName=A company with a rather long name Ltd\n"
                                         "edtUserEmail=someone@example.com\n");
    form = std::make_unique<TMainForm>();
    form->ProgramFolder = (dir.path() / "prog").string() + "/";
    TMainForm& f = *form;
    f.LateInitialize();
    QTest::qWait(50);  // the quote is laid out before its page is shown, as the user comes later
    QTabBar* tabs = f.PageCtrl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(f.PageCtrl->indexOf(f.tabCustomize)).center());
    ASSERT_EQ(f.PageCtrl->currentWidget(), f.tabCustomize);
    QTest::qWait(50);
    ASSERT_GT(f.Log->horizontalScrollBar()->maximum(), 0) << "the link line must be wider than the pane";
    ASSERT_GT(f.Log->verticalScrollBar()->maximum(), 0) << "the quote must be taller than the pane";
    EXPECT_EQ(f.Log->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(f.Log->verticalScrollBar()->value(), 0);
    // A new price writes a new quote, again read from its start.
    Click(f.radTypeBus);
    QTest::qWait(50);
    EXPECT_EQ(f.Log->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(f.Log->verticalScrollBar()->value(), 0);
    Close();
  }
}

// A window maximised at quit writes its normal bounds, never the maximised ones: those the user
// had last in the run, else those it was started with; inside the screen, title bar included,
// so that restoring it at the next start brings them back with the title bar in reach.
TEST_F(CostwiseWindow, AMaximisedQuitKeepsTheNormalBounds) {
  struct RCase {
    const char* What;
    std::string Ini;
    std::optional<QRect> UserBounds;                 // set by the user before maximising
    std::function<QRect(const QMargins&)> Expected;  // the client's bounds, given the frame
  };
  const RCase cases[] = {
      {"normal, moved and sized, then maximised",
       "[Window]\nMaximized=0\nTop=50\nLeft=50\nClientWidth=840\nClientHeight=660\n", QRect(120, 90, 860, 700),
       [](const QMargins&) { return QRect(120, 90, 860, 700); }},
      {"started maximised, never restored",
       "[Window]\nMaximized=1\nTop=60\nLeft=70\nClientWidth=840\nClientHeight=660\n", {},
       [](const QMargins&) { return QRect(70, 60, 840, 660); }},
      {"stored above the screen", "[Window]\nMaximized=1\nTop=-19\nLeft=0\nClientWidth=840\nClientHeight=660\n", {},
       [](const QMargins& Frame) { return QRect(Frame.left(), Frame.top(), 840, 660); }},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    testsupport::WriteAll(IniPath(), c.Ini);
    TMainForm& f = Start();
    f.show();
    if (c.UserBounds) {
      f.setGeometry(*c.UserBounds);
      QCoreApplication::processEvents();
      f.showMaximized();
    }
    testsupport::SettleWindows();
    ASSERT_TRUE(f.isMaximized());
    const QRect maximised = f.geometry();
    const QMargins frame = testsupport::FrameMargins(&f);
    Close();

    TIniFile ini(IniPath());
    EXPECT_TRUE(ini.ReadBool("Window", "Maximized", false));
    const QRect stored(ini.ReadInteger("Window", "Left", -9999), ini.ReadInteger("Window", "Top", -9999),
                       ini.ReadInteger("Window", "ClientWidth", 0), ini.ReadInteger("Window", "ClientHeight", 0));
    EXPECT_NE(stored, maximised);
    EXPECT_EQ(stored, c.Expected(frame)) << testsupport::Describe(stored);

    // Restored after the next start, it lies there.
    TMainForm& again = Start();
    again.show();
    testsupport::SettleWindows();
    ASSERT_TRUE(again.isMaximized());
    again.showNormal();
    testsupport::SettleWindows();
    EXPECT_EQ(again.geometry(), stored) << testsupport::Describe(again.geometry());
    EXPECT_TRUE(testsupport::WindowOnScreen(&again));
    Close();
  }
}
