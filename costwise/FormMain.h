#pragma once
// Costwise's one window: the customer's details and choices, the price after every change,
// the quote with its order link, and the settings file that keeps all choices.
#include <QMainWindow>
#include <QString>

#include <functional>
#include <string>

#include "PriceRules.h"
#include "QuoteText.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TRichLog;
class TVantorSpinEdit;

namespace vantor {
class TGradient;
class TInternetLabel;
}  // namespace vantor

namespace costwise {

// The program's name: its settings file, data folder and desktop shortcut.
inline constexpr const char* kAppName = "Costwise";
// The maker's pages.
inline constexpr const char* kHowToOrderPage = "https://vantordesign.example/dnacorvo/how-to-order/";
inline constexpr const char* kW9FormPage = "https://vantordesign.example/dnacorvo/w9-form.pdf";
inline constexpr const char* kResellersPage = "https://vantordesign.example/dnacorvo/resellers/";
inline constexpr const char* kContactPage = "https://vantordesign.example/contact/";
inline constexpr const char* kModulesPage = "https://vantordesign.example/dnacorvo/modules/";

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;

  // After creation, before the event loop: settings, the window shown, first-run questions,
  // marker files, then the first price.
  void LateInitialize();
  // Reads the choices, settles them, computes the price and rebuilds quote, link and total.
  void RecomputePrice(QObject* Sender = nullptr);
  // The settings file is written once, by whichever of close and destruction comes first.
  void SaveBeforeExit();
  // "Costwise v1.2.3", then " - " + Text when given.
  void SetCaption(const QString& Text = QString());

  // "Save price details...": asks for a file, saves the quote there as RTF and the order link
  // beside it as "Place order now.url".
  void btnGetQuoteClick();
  // "Place order": the quote into the data folder, then the order page in the browser.
  void btnPlaceOrderClick();

  const std::string& OrderLink() const { return FOrderLink; }
  // The last successful computation.
  const RPrice& Price() const { return FPrice; }
  bool FirstRun() const { return FFirstRun; }

  // Where the marker files "ShowDiscount" and <program>.dpr are looked for: the program's folder.
  std::string ProgramFolder;

  // --- the window's parts ---
  QTabWidget* PageCtrl = nullptr;
  QWidget* tabCustomer = nullptr;
  QWidget* tabCustomize = nullptr;
  QWidget* tabUpgrade = nullptr;
  QWidget* tabDiscounts = nullptr;
  QWidget* tabInfo = nullptr;
  // Customer details.
  QLineEdit* edtCompanyName = nullptr;
  QLineEdit* edtUserAddress = nullptr;
  QLineEdit* edtCountry = nullptr;
  QLineEdit* edtFirstName = nullptr;
  QLineEdit* edtLastName = nullptr;
  QLineEdit* edtUserEmail = nullptr;
  QPushButton* btnApply = nullptr;
  QPushButton* btnClear = nullptr;
  vantor::TInternetLabel* lblDetails = nullptr;
  // Customize license.
  QGroupBox* grpUserType = nullptr;
  QRadioButton* radTypeAca = nullptr;
  QRadioButton* radTypeBus = nullptr;
  QGroupBox* grpLicType = nullptr;
  QRadioButton* radLicRnt = nullptr;
  TVantorSpinEdit* spnRentMonths = nullptr;
  QRadioButton* radLicSingle = nullptr;
  QRadioButton* radLicNetw = nullptr;
  QRadioButton* radLicSite = nullptr;
  QGroupBox* grpQuantity = nullptr;
  TVantorSpinEdit* spnNoOfLic = nullptr;
  QLabel* lblVolumeDisc = nullptr;
  QGroupBox* grpModules = nullptr;
  QCheckBox* chkModBasics = nullptr;
  QCheckBox* chkModSeqAsm = nullptr;
  QCheckBox* chkModBatch = nullptr;
  QCheckBox* chkModMutations = nullptr;
  QCheckBox* chkModBaseCaller = nullptr;
  QCheckBox* chkModBatchProc = nullptr;
  QCheckBox* chkModCmdLine = nullptr;
  QGroupBox* grpExtras = nullptr;
  QCheckBox* chkUpgrades = nullptr;
  QSpinBox* spnUpgrYears = nullptr;
  QCheckBox* chkTraceview = nullptr;
  QCheckBox* chkFlowlab = nullptr;
  QGroupBox* grpPayment = nullptr;
  QScrollArea* scrOptions = nullptr;  // the option groups, scrolled on a low screen
  QRadioButton* radPayCC = nullptr;
  QRadioButton* radPayWire = nullptr;
  QCheckBox* chkPO = nullptr;
  QCheckBox* chkCalif = nullptr;
  TRichLog* Log = nullptr;
  QLabel* lblDiscEnabled = nullptr;
  QLabel* lblTotal = nullptr;
  QLabel* lblNotFinal = nullptr;
  QPushButton* btnPlaceOrder = nullptr;
  QPushButton* btnGetQuote = nullptr;
  QPushButton* btnCopyLink = nullptr;
  // Discounts.
  QSpinBox* spnDiscPercent = nullptr;
  QSpinBox* spnDiscAmount = nullptr;
  QLineEdit* edtDiscReason = nullptr;
  QPushButton* btnApply2 = nullptr;
  // Info.
  vantor::TGradient* Banner = nullptr;
  QLabel* lblAppName = nullptr;
  QLabel* lblVersion = nullptr;
  vantor::TInternetLabel* lblHowToOrder = nullptr;
  vantor::TInternetLabel* lblW9Form = nullptr;
  vantor::TInternetLabel* lblResellers = nullptr;
  vantor::TInternetLabel* lblContact = nullptr;
  vantor::TInternetLabel* lblModules = nullptr;
  QPushButton* btnCheckInternet = nullptr;
  QPushButton* btnMigrate = nullptr;
  QPushButton* btnDesktopShortcut = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void BuildCustomerPage();
  void BuildCustomizePage();
  void BuildDiscountsPage();
  void BuildInfoPage();
  void ConnectPriceControls();
  void LicenceKindClick();
  void EmailChanged();
  void CopyLinkClick();
  void CheckInternetClick();

  void LoadSettings();
  void WriteSettings();
  // The client height at which every option group shows without scrolling.
  int HeightForAllOptions();

  RPriceInput ReadChoices() const;
  RCustomer ReadCustomer() const;
  // Puts the settled choices and the payment limits back into the controls, quietly.
  void ShowChoices(const RPriceInput& In, const RPrice& Price);
  void ShowQuote(const std::string& Quote);
  // The quote pane at its first line, scrolled to its left edge and top.
  void QuoteFromStart();
  bool DevSetup() const;
  // The quote pane as RTF; False, without a message of its own, when it cannot be written.
  bool SaveQuoteAs(const std::string& FileName);

  bool FStartingUp = true;
  bool FRecomputing = false;
  bool FRecomputeAgain = false;
  bool FNoteMayShow = false;
  int FNoteShows = 0;
  bool FSaved = false;
  bool FFirstRun = false;
  int FLastTab = 1;
  QString FQuoteFolder;
  std::string FOrderLink;
  RPrice FPrice;
};

}  // namespace costwise
