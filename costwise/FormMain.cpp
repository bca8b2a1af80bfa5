/*
 * Builds and runs the main window of a license price calculator: customer details, license options
 * with the quote beside them, a staff-only discounts page and an info page of links and tools.
 * ConnectPriceControls wires the option controls to RecomputePrice. RecomputePrice reads the
 * choices into an RPriceInput, lets ComputePrice settle them, writes the settled values back with
 * signals blocked, and shows the quote, the order link and the total. The caller runs
 * LateInitialize after construction; it loads the INI settings before clearing FStartingUp, the
 * flag that makes RecomputePrice return at once. Settings are written once, on close or on
 * destruction.
 */
#include "FormMain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "CostwiseHelpers.h"
#include "InternetLabel.h"
#include "VantorColors.h"
#include "VantorRichLog.h"
#include "VantorShell.h"
#include "VantorTPU.h"
#include "VantorWinUtils.h"
#include "cINIFile.h"
#include "cIO.h"
#include "cInternet.h"
#include "cPlatforms.h"
#include "cSpinBoxes.h"
#include "uGradient.h"

#ifndef COSTWISE_VERSION
// Fallback used when the build gives no version; it appears in the caption and on the Info banner.
#define COSTWISE_VERSION "1.0.0"
#endif

namespace costwise {

namespace {

// Tabs are added as Customer, Customize, Upgrade, Discounts, Info, so Customize sits at index 1
// and is the page shown when no saved tab can be used.
constexpr int kCustomizeTab = 1;
constexpr uint32_t kEmailValid = 0xC5DFC5;    // $00BBGGRR
constexpr uint32_t kEmailInvalid = 0xD0D0FF;
// Colour of lblNotFinal the first time it shows; from the second showing on it turns kNoteLater.
constexpr uint32_t kNoteFirst = 0x0000FF;
constexpr uint32_t kNoteLater = 0x808080;
const char* const kNotFinal =
    "This is not the final quote. Please press the 'Place order' button to obtain the actual quote.";

// Conversions between QString and the std::string that the helper routines take.
std::string S(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Object names also serve as INI keys in LoadSettings and WriteSettings, so renaming a control
// changes where its setting is stored.
void Name(QObject* o, const char* n) { o->setObjectName(QString::fromLatin1(n)); }

void SetTextColor(QWidget* w, uint32_t Color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, vantor::ToQColor(Color));
  w->setPalette(pal);
}

// Runs a command of the window; whatever it raises is shown, never passed on to Qt.
template <class F>
auto Guarded(F Command) {
  // The command is copied into the returned callable. RecomputePrice calls that callable at once,
  // so its own cleanup after the call always runs.
  return [Command] {
    try {
      Command();
    } catch (const std::exception& e) {
      vantor::ShowUserMessage(vantor::TMsgKind::mkError, e.what());
    } catch (...) {
      vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Unexpected error.");
    }
  };
}

// Changes a control without its change event: the price is being computed already.
void SetCheckedQuiet(QAbstractButton* b, bool Checked) {
  // QSignalBlocker restores the button's earlier blocking state when the scope ends.
  const QSignalBlocker block(b);
  b->setChecked(Checked);
}

// Tool tips come after 950 ms, the next one 340 ms after the last, and stay 4 s.
class THintStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* ReturnData) const override {
    switch (Hint) {
      case SH_ToolTip_WakeUpDelay: return 950;
      case SH_ToolTip_FallAsleepDelay: return 340;
      default: return QProxyStyle::styleHint(Hint, Option, Widget, ReturnData);
    }
  }
};

// Application-wide filter that shows each widget's own tool tip for 4000 ms. It swallows the
// ToolTip event so no second tip appears. Non-widgets and widgets without a tip pass the event on.
class THintHider : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* w = qobject_cast<QWidget*>(Watched);
    if (Event->type() != QEvent::ToolTip || !w || w->toolTip().isEmpty()) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), w->toolTip(), w, QRect(), 4000);
    return true;
  }
};

// An empty Hint leaves the box without a tool tip.
QCheckBox* Check(const char* ObjName, const QString& Text, const QString& Hint, QWidget* Parent) {
  auto* c = new QCheckBox(Text, Parent);
  Name(c, ObjName);
  if (!Hint.isEmpty()) c->setToolTip(Hint);
  return c;
}

QRadioButton* Radio(const char* ObjName, const QString& Text, QWidget* Parent) {
  auto* r = new QRadioButton(Text, Parent);
  Name(r, ObjName);
  return r;
}

QLineEdit* Edit(const char* ObjName, QWidget* Parent) {
  auto* e = new QLineEdit(Parent);
  Name(e, ObjName);
  return e;
}

QSpinBox* Spin(const char* ObjName, int Min, int Max, int Value, QWidget* Parent) {
  auto* s = new QSpinBox(Parent);
  Name(s, ObjName);
  s->setRange(Min, Max);
  s->setValue(Value);
  return s;
}

// Starts at its minimum; callers such as LoadSettings set the stored value later.
TVantorSpinEdit* DelayedSpin(const char* ObjName, int Min, int Max, QWidget* Parent) {
  auto* s = new TVantorSpinEdit(Parent);
  Name(s, ObjName);
  s->SetMinValue(Min);
  s->SetMaxValue(Max);
  s->SetDelay(300);
  s->setValue(Min);
  return s;
}

// The link target is set later with SetLink in LateInitialize, or replaced by an OnClick handler
// as for lblDetails.
vantor::TInternetLabel* Link(const char* ObjName, const QString& Text, QWidget* Parent) {
  auto* l = new vantor::TInternetLabel(Parent);
  Name(l, ObjName);
  l->setText(Text);
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

}  // namespace

// ---------------------------------------------------------------- creation

TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent), ProgramFolder(AppFolder()) {
  // Pages are built in tab order, because kCustomizeTab and the saved Last_used_tab are indexes.
  // ConnectPriceControls comes last, since it needs controls from the Customer, Customize and
  // Discounts pages.
  setObjectName(QStringLiteral("MainForm"));
  PageCtrl = new QTabWidget(this);
  Name(PageCtrl, "PageCtrl");
  setCentralWidget(PageCtrl);
  BuildCustomerPage();
  BuildCustomizePage();
  tabUpgrade = new QWidget;
  Name(tabUpgrade, "tabUpgrade");
  PageCtrl->addTab(tabUpgrade, QStringLiteral("Upgrade DNA Corvo license"));
  BuildDiscountsPage();
  BuildInfoPage();
  ConnectPriceControls();
  resize(840, 660);
}

// Closing saves already, and the FSaved flag makes this call do nothing after closeEvent.
TMainForm::~TMainForm() { SaveBeforeExit(); }

void TMainForm::BuildCustomerPage() {
  tabCustomer = new QWidget;
  Name(tabCustomer, "tabCustomer");
  PageCtrl->addTab(tabCustomer, QStringLiteral("Customer details"));
  auto* form = new QFormLayout;
  edtCompanyName = Edit("edtCompanyName", tabCustomer);
  edtUserAddress = Edit("edtUserAddress", tabCustomer);
  edtCountry = Edit("edtCountry", tabCustomer);
  edtCountry->setMaxLength(2);
  edtCountry->setToolTip(QStringLiteral("Two-letter country code (for example US, DE, RO)"));
  edtFirstName = Edit("edtFirstName", tabCustomer);
  edtLastName = Edit("edtLastName", tabCustomer);
  edtUserEmail = Edit("edtUserEmail", tabCustomer);
  form->addRow(QStringLiteral("Company"), edtCompanyName);
  form->addRow(QStringLiteral("Address"), edtUserAddress);
  form->addRow(QStringLiteral("Country"), edtCountry);
  form->addRow(QStringLiteral("First name"), edtFirstName);
  form->addRow(QStringLiteral("Last name"), edtLastName);
  form->addRow(QStringLiteral("E-mail"), edtUserEmail);

  btnApply = new QPushButton(QStringLiteral("Apply"), tabCustomer);
  Name(btnApply, "btnApply");
  btnApply->setToolTip(QStringLiteral("Put these details into the quote"));
  btnClear = new QPushButton(QStringLiteral("Clear"), tabCustomer);
  Name(btnClear, "btnClear");
  lblDetails = Link("lblDetails", QStringLiteral("Details"), tabCustomer);
  lblDetails->setToolTip(QStringLiteral("How your details are used when you order"));
  lblDetails->OnClick = [this](vantor::TInternetLabel*) { PageCtrl->setCurrentWidget(tabInfo); };

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnApply);
  buttons->addWidget(btnClear);
  buttons->addStretch(1);
  buttons->addWidget(lblDetails);
  auto* col = new QVBoxLayout(tabCustomer);
  col->addLayout(form);
  col->addLayout(buttons);
  col->addStretch(1);

  // The e-mail colour follows every keystroke, but customer details reach the quote only when
  // Apply triggers a recompute.
  connect(edtUserEmail, &QLineEdit::textChanged, this, [this] { EmailChanged(); });
  connect(btnClear, &QPushButton::clicked, this, [this] {
    for (QLineEdit* e : {edtCompanyName, edtUserAddress, edtCountry, edtFirstName, edtLastName, edtUserEmail}) e->clear();
  });
}

void TMainForm::BuildCustomizePage() {
  tabCustomize = new QWidget;
  Name(tabCustomize, "tabCustomize");
  PageCtrl->addTab(tabCustomize, QStringLiteral("Customize license"));

  grpUserType = new QGroupBox(QStringLiteral("User type"), tabCustomize);
  Name(grpUserType, "grpUserType");
  radTypeAca = Radio("radTypeAca", QStringLiteral("Academic"), grpUserType);
  radTypeAca->setToolTip(QStringLiteral("Universities and non-profit research get a 45% discount"));
  radTypeBus = Radio("radTypeBus", QStringLiteral("Business"), grpUserType);
  // Built-in defaults; LoadSettings may change them before the first price.
  radTypeAca->setChecked(true);
  auto* userCol = new QVBoxLayout(grpUserType);
  userCol->addWidget(radTypeAca);
  userCol->addWidget(radTypeBus);

  grpLicType = new QGroupBox(QStringLiteral("License type"), tabCustomize);
  Name(grpLicType, "grpLicType");
  radLicRnt = Radio("radLicRnt", QStringLiteral("Rent (months)"), grpLicType);
  radLicRnt->setToolTip(QStringLiteral("Use the program for a few months only"));
  spnRentMonths = DelayedSpin("spnRentMonths", 1, 12, grpLicType);
  radLicSingle = Radio("radLicSingle", QStringLiteral("Standard"), grpLicType);
  radLicSingle->setToolTip(QStringLiteral("One license per computer, for ever"));
  radLicNetw = Radio("radLicNetw", QStringLiteral("Network"), grpLicType);
  radLicNetw->hide();
  radLicSite = Radio("radLicSite", QStringLiteral("Site"), grpLicType);
  radLicSite->setToolTip(QStringLiteral("Unlimited number of computers in your institution"));
  radLicSingle->setChecked(true);
  auto* licGrid = new QGridLayout(grpLicType);
  licGrid->addWidget(radLicRnt, 0, 0);
  licGrid->addWidget(spnRentMonths, 0, 1);
  licGrid->addWidget(radLicSingle, 1, 0);
  licGrid->addWidget(radLicNetw, 2, 0);
  licGrid->addWidget(radLicSite, 3, 0);

  grpQuantity = new QGroupBox(QStringLiteral("Quantity"), tabCustomize);
  Name(grpQuantity, "grpQuantity");
  spnNoOfLic = DelayedSpin("spnNoOfLic", 1, 99999, grpQuantity);
  spnNoOfLic->setToolTip(QStringLiteral("Number of licenses"));
  lblVolumeDisc = new QLabel(QStringLiteral("Volume discount available."), grpQuantity);
  Name(lblVolumeDisc, "lblVolumeDisc");
  auto* qtyRow = new QHBoxLayout(grpQuantity);
  qtyRow->addWidget(spnNoOfLic);
  qtyRow->addWidget(lblVolumeDisc, 1);

  grpModules = new QGroupBox(QStringLiteral("Modules"), tabCustomize);
  Name(grpModules, "grpModules");
  // The basic tools stay checked, and ConnectPriceControls checks the box again if it is ever
  // unchecked.
  chkModBasics = Check("chkModBasics", QStringLiteral("Basic tools"), QStringLiteral("Always included, free"), grpModules);
  chkModBasics->setChecked(true);
  chkModSeqAsm = Check("chkModSeqAsm", QStringLiteral("Standard sequence assembly"), QString(), grpModules);
  chkModSeqAsm->setChecked(true);
  chkModBatch = Check("chkModBatch", QStringLiteral("Batch sequence assembly"),
                      QStringLiteral("Assemble many contigs at once, by folders or by name pattern"), grpModules);
  chkModMutations = Check("chkModMutations", QStringLiteral("Mutation detection"),
                          QStringLiteral("Needs the base caller, which is added with it"), grpModules);
  chkModBaseCaller = Check("chkModBaseCaller", QStringLiteral("Base caller"), QString(), grpModules);
  chkModBatchProc = Check("chkModBatchProc", QStringLiteral("Batch processing and conversion"), QString(), grpModules);
  chkModCmdLine = Check("chkModCmdLine", QStringLiteral("Sequence assembly scripting"), QString(), grpModules);
  auto* modCol = new QVBoxLayout(grpModules);
  for (QCheckBox* c : {chkModBasics, chkModSeqAsm, chkModBatch, chkModMutations, chkModBaseCaller, chkModBatchProc,
                       chkModCmdLine})
    modCol->addWidget(c);

  grpExtras = new QGroupBox(QStringLiteral("Extras"), tabCustomize);
  Name(grpExtras, "grpExtras");
  chkUpgrades = Check("chkUpgrades", QStringLiteral("Upgrades (years)"),
                      QStringLiteral("Free upgrades to every new version for the chosen years"), grpExtras);
  spnUpgrYears = Spin("spnUpgrYears", 1, 10, 1, grpExtras);
  chkTraceview = Check("chkTraceview", QStringLiteral("Traceview"), QStringLiteral("The chromatogram browser"), grpExtras);
  chkFlowlab = Check("chkFlowlab", QStringLiteral("Flowlab"), QString(), grpExtras);
  auto* extGrid = new QGridLayout(grpExtras);
  extGrid->addWidget(chkUpgrades, 0, 0);
  extGrid->addWidget(spnUpgrYears, 0, 1);
  extGrid->addWidget(chkTraceview, 1, 0);
  extGrid->addWidget(chkFlowlab, 2, 0);

  grpPayment = new QGroupBox(QStringLiteral("Payment"), tabCustomize);
  Name(grpPayment, "grpPayment");
  radPayCC = Radio("radPayCC", QStringLiteral("Other (Credit Card, ACH, PayPal, etc)"), grpPayment);
  radPayWire = Radio("radPayWire", QStringLiteral("Wire transfer"), grpPayment);
  radPayWire->setToolTip(QStringLiteral("Available for orders of $150 and more; the bank fee is added"));
  radPayWire->setChecked(true);
  chkPO = Check("chkPO", QStringLiteral("I will place the order via PO"),
                QStringLiteral("Available for orders of $100 and more; paid by wire transfer"), grpPayment);
  chkCalif = Check("chkCalif", QStringLiteral("I am in California"),
                   QStringLiteral("California sales tax is added to the price"), grpPayment);
  auto* payCol = new QVBoxLayout(grpPayment);
  for (QWidget* w : std::initializer_list<QWidget*>{radPayCC, radPayWire, chkPO, chkCalif}) payCol->addWidget(w);

  Log = new TRichLog(tabCustomize);
  Name(Log, "Log");
  Log->setReadOnly(true);
  Log->SetVerbosity(1);
  // The log holds the quote, which QuoteFromStart scrolls back to its top after each recompute.
  Log->SetAutoScroll(false);  // a quote, read from its top
  lblDiscEnabled = new QLabel(QStringLiteral("Additional discount enabled!"), tabCustomize);
  Name(lblDiscEnabled, "lblDiscEnabled");
  SetTextColor(lblDiscEnabled, vantor::clRed);
  lblDiscEnabled->hide();
  lblTotal = new QLabel(tabCustomize);
  Name(lblTotal, "lblTotal");
  QFont big = lblTotal->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 4);
  lblTotal->setFont(big);
  lblNotFinal = new QLabel(QString::fromLatin1(kNotFinal), tabCustomize);
  Name(lblNotFinal, "lblNotFinal");
  lblNotFinal->setWordWrap(true);
  SetTextColor(lblNotFinal, kNoteFirst);
  lblNotFinal->hide();
  btnPlaceOrder = new QPushButton(QStringLiteral("Place order"), tabCustomize);
  Name(btnPlaceOrder, "btnPlaceOrder");
  btnPlaceOrder->setToolTip(QStringLiteral("Opens the order page in your browser; a copy of the quote is kept"));
  btnGetQuote = new QPushButton(QStringLiteral("Save price details..."), tabCustomize);
  Name(btnGetQuote, "btnGetQuote");
  btnCopyLink = new QPushButton(QStringLiteral("Copy link"), tabCustomize);
  Name(btnCopyLink, "btnCopyLink");

  auto* left = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{grpUserType, grpLicType, grpQuantity, grpModules, grpExtras, grpPayment})
    left->addWidget(w);
  left->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnPlaceOrder);
  buttons->addWidget(btnGetQuote);
  buttons->addWidget(btnCopyLink);
  buttons->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(Log, 1);
  right->addWidget(lblDiscEnabled);
  right->addWidget(lblTotal);
  right->addWidget(lblNotFinal);
  right->addLayout(buttons);
  // The option groups scroll on a low screen; the log, the Total and the buttons stay in view.
  auto* options = new QWidget;
  Name(options, "pnlOptions");
  options->setLayout(left);
  left->setContentsMargins(0, 0, 0, 0);
  scrOptions = new QScrollArea(tabCustomize);
  Name(scrOptions, "scrOptions");
  scrOptions->setWidget(options);
  scrOptions->setWidgetResizable(true);
  scrOptions->setFrameShape(QFrame::NoFrame);
  scrOptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The width is the groups' own width plus a vertical scroll bar. The groups then fit once that
  // bar appears, since horizontal scrolling is switched off.
  scrOptions->setMinimumWidth(options->sizeHint().width() + scrOptions->verticalScrollBar()->sizeHint().width());
  auto* row = new QHBoxLayout(tabCustomize);
  row->addWidget(scrOptions);
  row->addLayout(right, 1);

  // One group each, as on the window.
  for (const auto& group : {std::initializer_list<QAbstractButton*>{radTypeAca, radTypeBus},
                            std::initializer_list<QAbstractButton*>{radLicRnt, radLicSingle, radLicNetw, radLicSite},
                            std::initializer_list<QAbstractButton*>{radPayCC, radPayWire}}) {
    // Each group is owned by the window and keeps its buttons exclusive of one another only.
    auto* g = new QButtonGroup(this);
    for (QAbstractButton* b : group) g->addButton(b);
  }

  // Clicks run through Guarded, so an exception becomes an error message.
  connect(btnPlaceOrder, &QPushButton::clicked, this, Guarded([this] { btnPlaceOrderClick(); }));
  connect(btnGetQuote, &QPushButton::clicked, this, Guarded([this] { btnGetQuoteClick(); }));
  connect(btnCopyLink, &QPushButton::clicked, this, Guarded([this] { CopyLinkClick(); }));
}

void TMainForm::BuildDiscountsPage() {
  tabDiscounts = new QWidget;
  Name(tabDiscounts, "tabDiscounts");
  PageCtrl->addTab(tabDiscounts, QStringLiteral("Discounts"));
  // Percent runs 0 to 100 and amount 0 to 100000; any value above 0 counts as a discount in
  // RecomputePrice.
  spnDiscPercent = Spin("spnDiscPercent", 0, 100, 0, tabDiscounts);
  spnDiscAmount = Spin("spnDiscAmount", 0, 100000, 0, tabDiscounts);
  edtDiscReason = Edit("edtDiscReason", tabDiscounts);
  btnApply2 = new QPushButton(QStringLiteral("Apply"), tabDiscounts);
  Name(btnApply2, "btnApply2");
  auto* form = new QFormLayout(tabDiscounts);
  form->addRow(QStringLiteral("Discount (%)"), spnDiscPercent);
  form->addRow(QStringLiteral("Discount ($)"), spnDiscAmount);
  form->addRow(QStringLiteral("Reason"), edtDiscReason);
  form->addRow(QString(), btnApply2);
}

void TMainForm::BuildInfoPage() {
  tabInfo = new QWidget;
  Name(tabInfo, "tabInfo");
  PageCtrl->addTab(tabInfo, QStringLiteral("Info"));
  Banner = new vantor::TGradient(tabInfo);
  Name(Banner, "Banner");
  Banner->setFixedHeight(56);
  // Style and colours are set between BeginUpdate and EndUpdate.
  Banner->BeginUpdate();
  Banner->SetStyle(vantor::gsLinearV);
  Banner->SetColorBegin(0xFFF4E8);
  Banner->SetColorEnd(0xD9A35B);
  Banner->EndUpdate();
  lblAppName = new QLabel(Banner);
  Name(lblAppName, "lblAppName");
  QFont f = lblAppName->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 6);
  lblAppName->setFont(f);
  lblVersion = new QLabel(Banner);
  Name(lblVersion, "lblVersion");
  auto* bannerRow = new QHBoxLayout(Banner);
  bannerRow->addWidget(lblAppName);
  bannerRow->addWidget(lblVersion);
  bannerRow->addStretch(1);

  lblHowToOrder = Link("lblHowToOrder", QStringLiteral("How to order"), tabInfo);
  lblW9Form = Link("lblW9Form", QStringLiteral("Download W9 form (for US customers)"), tabInfo);
  lblResellers = Link("lblResellers", QStringLiteral("Reseller details"), tabInfo);
  lblContact = Link("lblContact", QStringLiteral("Problems placing the order? Contact us."), tabInfo);
  lblModules = Link("lblModules", QStringLiteral("Module details"), tabInfo);
  btnCheckInternet = new QPushButton(QStringLiteral("Check Internet connection"), tabInfo);
  Name(btnCheckInternet, "btnCheckInternet");
  btnMigrate = new QPushButton(QStringLiteral("Migrate the configuration file"), tabInfo);
  Name(btnMigrate, "btnMigrate");
  btnMigrate->setToolTip(QStringLiteral("Opens the folder that holds the settings file and the saved quotes"));
  btnDesktopShortcut = new QPushButton(QStringLiteral("Create desktop shortcut"), tabInfo);
  Name(btnDesktopShortcut, "btnDesktopShortcut");

  auto* col = new QVBoxLayout(tabInfo);
  col->addWidget(Banner);
  for (QWidget* w : std::initializer_list<QWidget*>{lblHowToOrder, lblW9Form, lblResellers, lblContact, lblModules})
    col->addWidget(w);
  col->addSpacing(12);
  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{btnCheckInternet, btnMigrate, btnDesktopShortcut}) buttons->addWidget(w);
  buttons->addStretch(1);
  col->addLayout(buttons);
  col->addStretch(1);

  connect(btnCheckInternet, &QPushButton::clicked, this, Guarded([this] { CheckInternetClick(); }));
  // Opens the application data folder in the file manager; the dialog itself moves no file.
  connect(btnMigrate, &QPushButton::clicked, this, Guarded([] { vantor::ExploreFolder(AppDataFolderForce(kAppName)); }));
  connect(btnDesktopShortcut, &QPushButton::clicked, this, Guarded([] { vantor::CreateAppShortcut(kAppName, true); }));
}

void TMainForm::ConnectPriceControls() {
  // sender() is the control whose signal is being handled, and it is passed on to RecomputePrice.
  auto recompute = [this] { RecomputePrice(sender()); };
  // A radio change emits toggled twice, once off for the old button and once on for the new one.
  // Reacting only to "on" gives one recompute per change.
  auto onChecked = [this](QAbstractButton* b) {
    connect(b, &QAbstractButton::toggled, this, [this, b](bool On) {
      if (On) RecomputePrice(b);
    });
  };
  onChecked(radTypeAca);
  onChecked(radTypeBus);
  onChecked(radPayCC);
  onChecked(radPayWire);
  // License kinds go through LicenceKindClick, which fixes the upgrades box and the quantity group
  // before it recomputes.
  for (QRadioButton* r : {radLicRnt, radLicSingle, radLicNetw, radLicSite})
    connect(r, &QRadioButton::toggled, this, [this](bool On) {
      if (On) LicenceKindClick();
    });
  for (QCheckBox* c : {chkModSeqAsm, chkModBatch, chkModMutations, chkModBaseCaller, chkModBatchProc, chkModCmdLine,
                       chkUpgrades, chkTraceview, chkFlowlab, chkCalif})
    connect(c, &QCheckBox::toggled, this, recompute);
  // Not in the recompute list, since unchecking is undone at once.
  connect(chkModBasics, &QCheckBox::toggled, this, [this](bool On) {
    if (!On) chkModBasics->setChecked(true);
  });
  // A PO is paid by wire, so choosing PO checks wire transfer with its signals blocked and
  // recomputes once, with chkPO as sender, instead of twice.
  connect(chkPO, &QCheckBox::toggled, this, [this](bool On) {
    if (On) SetCheckedQuiet(radPayWire, true);
    RecomputePrice(chkPO);
  });
  // The casts give the list one element type; spnNoOfLic and spnRentMonths are TVantorSpinEdit.
  for (QSpinBox* s : {static_cast<QSpinBox*>(spnNoOfLic), static_cast<QSpinBox*>(spnRentMonths), spnUpgrYears,
                      spnDiscPercent, spnDiscAmount})
    connect(s, &QSpinBox::valueChanged, this, recompute);
  // Both Apply buttons recompute so that edited customer details and the discount reason reach the
  // quote.
  connect(btnApply, &QPushButton::clicked, this, recompute);
  connect(btnApply2, &QPushButton::clicked, this, recompute);
}

// ---------------------------------------------------------------- start-up and shutdown

void TMainForm::SetCaption(const QString& Text) {
  // For example, "Costwise v1.0.0 - Text", or just the version when Text is empty.
  QString c = QStringLiteral("Costwise v") + QStringLiteral(COSTWISE_VERSION);
  if (!Text.isEmpty()) c += QStringLiteral(" - ") + Text;
  setWindowTitle(c);
}

void TMainForm::LateInitialize() {
  SetCaption();
  // Asked before any settings are read or written, so a first start is detected.
  FFirstRun = TVantorIniBase::IniFileMissing();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tabUpgrade), false);
  lblAppName->setText(QString::fromLatin1(kAppName));
  lblVersion->setText(QStringLiteral("v") + QStringLiteral(COSTWISE_VERSION));
  lblHowToOrder->SetLink(QString::fromLatin1(kHowToOrderPage));
  lblW9Form->SetLink(QString::fromLatin1(kW9FormPage));
  lblResellers->SetLink(QString::fromLatin1(kResellersPage));
  lblContact->SetLink(QString::fromLatin1(kContactPage));
  lblModules->SetLink(QString::fromLatin1(kModulesPage));
  // The quote folder may not exist yet; btnGetQuoteClick creates it when the user saves there.
  FQuoteFolder = Q(GetDesktopFolder() + "DNA Corvo quote/");

  LoadSettings();
  // The staff-only page, the copy button, the page to open with and the price are settled
  // before the window is first seen: a first start shows it behind its questions.
  PageCtrl->setTabVisible(PageCtrl->indexOf(tabDiscounts), FileExists(ProgramFolder + "ShowDiscount"));
  btnCopyLink->setVisible(FileExists(TrailDelimiter(S(QDir::currentPath())) + "ShowCopyLink"));
  // A saved tab is used only while it is still a visible tab. For example, a saved 3, the
  // Discounts page, falls back to Customize once its marker file is gone.
  if (FLastTab >= 0 && FLastTab < PageCtrl->count() && PageCtrl->isTabVisible(FLastTab))
    PageCtrl->setCurrentIndex(FLastTab);
  else
    PageCtrl->setCurrentIndex(kCustomizeTab);
  // Every change LoadSettings made to the controls was ignored. The first price is computed here,
  // once, from the loaded choices.
  FStartingUp = false;
  RecomputePrice();
  show();

  if (FFirstRun) {
    if (vantor::ConfirmUser("Do you want a desktop shortcut for this program?")) vantor::CreateAppShortcut(kAppName, true);
    vantor::ShowUserMessage(vantor::TMsgKind::mkInfo,
                            "This program is fully documented. Just hold your mouse cursor over a control for a second "
                            "and an explanatory tool-tip will pop-up.");
  }

  // The new style and the filter need an application object. The filter's parent is this window,
  // so it goes with it.
  if (qApp) {
    QApplication::setStyle(new THintStyle);
    qApp->installEventFilter(new THintHider(this));
  }

  // Set only now, so the first price computed above keeps the "not final" note hidden; later
  // recomputes show it.
  FNoteMayShow = true;
}

void TMainForm::closeEvent(QCloseEvent* Event) {
  SaveBeforeExit();
  QMainWindow::closeEvent(Event);
}

void TMainForm::SaveBeforeExit() {
  // closeEvent and the destructor both call this; FSaved lets only the first one write.
  if (FSaved) return;
  FSaved = true;
  try {
    // A failure is only logged, because the program is ending.
    WriteSettings();
  } catch (...) {
    // Nothing to tell the user at exit; the next start uses the defaults.
    vantor::NotifyLog().AddError(std::string("Cannot save INI file to disk. File name: ") + kAppName);
  }
}

// Raises the scroll pane's least height to its content plus both frames, reads the window's least
// height, then restores the pane and its layout. The result is the height at which no option group
// needs scrolling.
int TMainForm::HeightForAllOptions() {
  // The window's least height with the scroll pane held at the height of all its groups.
  const int held = scrOptions->minimumHeight();
  scrOptions->setMinimumHeight(scrOptions->widget()->sizeHint().height() + 2 * scrOptions->frameWidth());
  layout()->invalidate();
  const int need = minimumSizeHint().height();
  scrOptions->setMinimumHeight(held);
  layout()->invalidate();
  return need;
}

void TMainForm::LoadSettings() {
  TVantorIniFile ini = TVantorIniFile::CreateR("Window");
  // A stored Top marks saved bounds. Each size is kept to at least 100 px.
  if (ini.ValueExists("Window", "Top")) {
    const int top = ini.ReadInteger("Window", "Top", 50), left = ini.ReadInteger("Window", "Left", 50);
    const int w = ini.ReadInteger("Window", "ClientWidth", 840), h = ini.ReadInteger("Window", "ClientHeight", 660);
    setGeometry(left, top, std::max(w, 100), std::max(h, 100));
  } else {
    // No bounds of the user's yet: tall enough for the payment choices and their fees to show
    // without scrolling; the screen may allow less.
    resize(width(), std::max(height(), HeightForAllOptions()));
  }
  // The stored corner is the client's; fitted with the frame the window manager will give it, so
  // that bounds as large as the screen (an older version wrote them for a maximised window) come
  // back on the screen when the user restores a window that opens maximised.
  vantor::FitToScreen(this, vantor::bcClient);
  // Maximising comes after fitting, so the stored normal bounds are the ones a restore returns to.
  if (ini.ReadBool("Window", "Maximized", false)) setWindowState(windowState() | Qt::WindowMaximized);
  FLastTab = ini.ReadInteger("Window", "Last_used_tab", kCustomizeTab);

  // Kept within the spin box's 1 to 99999.
  spnNoOfLic->setValue(std::clamp(ini.ReadInteger("Licenses", "spnNoOfLic", 1), 1, 99999));
  // Radio buttons of a group in this order: the last one set wins.
  auto readRadio = [&ini](const char* Section, QRadioButton* r, bool Default) {
    if (ini.ReadBool(Section, S(r->objectName()), Default)) r->setChecked(true);
  };
  readRadio("LicenseType", radLicRnt, false);
  readRadio("LicenseType", radLicSingle, true);
  readRadio("LicenseType", radLicSite, false);
  spnRentMonths->setValue(std::clamp(ini.ReadInteger("LicenseType", "spnRentMonths", 1), 1, 12));
  readRadio("UserType", radTypeBus, false);
  readRadio("UserType", radTypeAca, true);
  readRadio("PaymentMeth", radPayCC, false);
  readRadio("PaymentMeth", radPayWire, true);
  // PO defaults to checked when not stored.
  chkPO->setChecked(ini.ReadBool("PaymentMeth", "chkPO", true));
  for (QCheckBox* c : {chkModBatch, chkModMutations, chkModCmdLine, chkModBaseCaller, chkModBatchProc})
    c->setChecked(ini.ReadBool("Modules", S(c->objectName()), false));
  for (QCheckBox* c : {chkTraceview, chkFlowlab, chkUpgrades, chkCalif})
    c->setChecked(ini.ReadBool("Bundle", S(c->objectName()), false));
  spnUpgrYears->setValue(ini.ReadInteger("Bundle", "spnUpgrYears", 1));
  for (QLineEdit* e : {edtCompanyName, edtUserAddress, edtCountry, edtFirstName, edtLastName, edtUserEmail})
    e->setText(Q(ini.ReadString("UserData", S(e->objectName()), "")));
  spnDiscPercent->setValue(ini.ReadInteger("Rdcr", "Percent", 0));
  spnDiscAmount->setValue(ini.ReadInteger("Rdcr", "Amount", 0));
  edtDiscReason->setText(Q(ini.ReadString("Rdcr", "Reason", "")));
}

void TMainForm::WriteSettings() {
  // Written in the same sections and keys that LoadSettings reads.
  TVantorIniFile ini = TVantorIniFile::CreateW("Window");
  const bool maximized = isMaximized();
  ini.WriteBool("Window", "Maximized", maximized);
  // The window system restores a window later than showNormal() returns: the normal bounds come
  // from what the window kept of them, not from its geometry now.
  const QRect g = vantor::NormalBounds(this, vantor::bcClient);
  if (maximized) showNormal();
  ini.WriteInteger("Window", "Left", g.left());
  ini.WriteInteger("Window", "Top", g.top());
  ini.WriteInteger("Window", "ClientWidth", g.width());
  ini.WriteInteger("Window", "ClientHeight", g.height());
  // Saved as an index, and checked against the visible tabs at the next start.
  ini.WriteInteger("Window", "Last_used_tab", PageCtrl->currentIndex());

  ini.WriteInteger("Licenses", "spnNoOfLic", spnNoOfLic->value());
  for (QRadioButton* r : {radLicRnt, radLicSingle, radLicSite}) ini.WriteBool("LicenseType", S(r->objectName()), r->isChecked());
  ini.WriteInteger("LicenseType", "spnRentMonths", spnRentMonths->value());
  for (QRadioButton* r : {radTypeBus, radTypeAca}) ini.WriteBool("UserType", S(r->objectName()), r->isChecked());
  for (QRadioButton* r : {radPayCC, radPayWire}) ini.WriteBool("PaymentMeth", S(r->objectName()), r->isChecked());
  ini.WriteBool("PaymentMeth", "chkPO", chkPO->isChecked());
  for (QCheckBox* c : {chkModBatch, chkModMutations, chkModCmdLine, chkModBaseCaller, chkModBatchProc})
    ini.WriteBool("Modules", S(c->objectName()), c->isChecked());
  for (QCheckBox* c : {chkTraceview, chkFlowlab, chkUpgrades, chkCalif})
    ini.WriteBool("Bundle", S(c->objectName()), c->isChecked());
  ini.WriteInteger("Bundle", "spnUpgrYears", spnUpgrYears->value());
  for (QLineEdit* e : {edtCompanyName, edtUserAddress, edtCountry, edtFirstName, edtLastName, edtUserEmail})
    ini.WriteString("UserData", S(e->objectName()), S(e->text()));
  // cleanText gives the number without prefix or suffix, and LoadSettings reads it back with
  // ReadInteger.
  ini.WriteString("Rdcr", "Percent", S(spnDiscPercent->cleanText()));
  ini.WriteString("Rdcr", "Amount", S(spnDiscAmount->cleanText()));
  ini.WriteString("Rdcr", "Reason", S(edtDiscReason->text()));
  // Failed writes are logged, as SaveBeforeExit does for exceptions.
  if (ini.WriteFailed())
    vantor::NotifyLog().AddError(std::string("Cannot save INI file to disk. File name: ") + kAppName);
}

// ---------------------------------------------------------------- the price

RPriceInput TMainForm::ReadChoices() const {
  RPriceInput in;
  in.Academic = radTypeAca->isChecked();
  // The first checked license radio in this order sets Kind.
  if (radLicRnt->isChecked()) in.Kind = lkRent;
  else if (radLicSingle->isChecked()) in.Kind = lkStandard;
  else if (radLicNetw->isChecked()) in.Kind = lkNetwork;
  else if (radLicSite->isChecked()) in.Kind = lkSite;
  in.RentMonths = spnRentMonths->value();
  in.NoOfLic = spnNoOfLic->value();
  in.ModSeqAsm = chkModSeqAsm->isChecked();
  in.ModBatch = chkModBatch->isChecked();
  in.ModMutations = chkModMutations->isChecked();
  in.ModBaseCaller = chkModBaseCaller->isChecked();
  in.ModBatchProc = chkModBatchProc->isChecked();
  in.ModCmdLine = chkModCmdLine->isChecked();
  in.Upgrades = chkUpgrades->isChecked();
  in.UpgrYears = spnUpgrYears->value();
  in.Traceview = chkTraceview->isChecked();
  in.Flowlab = chkFlowlab->isChecked();
  // Any payment other than wire counts as pmCard.
  in.Payment = radPayWire->isChecked() ? pmWire : pmCard;
  in.PO = chkPO->isChecked();
  // A checked but disabled California box adds no tax.
  in.Calif = chkCalif->isChecked() && chkCalif->isEnabled();
  in.DiscPercent = spnDiscPercent->value();
  in.DiscAmount = spnDiscAmount->value();
  in.DiscReason = S(edtDiscReason->text());
  return in;
}

RCustomer TMainForm::ReadCustomer() const {
  return {S(edtCompanyName->text()), S(edtUserAddress->text()), S(edtCountry->text()),
          S(edtFirstName->text()),   S(edtLastName->text()),    S(edtUserEmail->text())};
}

// Writes back what ComputePrice may have changed, with signals blocked so that the writing starts
// no new recompute. For example, the base caller is checked when mutation detection needs it. Both
// payment radios are blocked because checking one unchecks the other.
void TMainForm::ShowChoices(const RPriceInput& In, const RPrice& Price) {
  SetCheckedQuiet(chkModBaseCaller, In.ModBaseCaller);
  SetCheckedQuiet(chkModSeqAsm, In.ModSeqAsm);
  if (spnNoOfLic->value() != In.NoOfLic) {
    const QSignalBlocker block(spnNoOfLic);
    spnNoOfLic->setValue(In.NoOfLic);
  }
  radPayWire->setEnabled(Price.WireEnabled);
  chkPO->setEnabled(Price.POEnabled);
  SetCheckedQuiet(chkPO, In.PO);
  const QSignalBlocker blockCC(radPayCC), blockWire(radPayWire);
  (In.Payment == pmWire ? radPayWire : radPayCC)->setChecked(true);
}

// Splits the quote on CRLF into log lines. "a\r\nb" gives "a" and "b", and "a\r\n" gives only "a";
// empty lines between two CRLFs are kept, and an empty quote adds nothing.
void TMainForm::ShowQuote(const std::string& Quote) {
  Log->ClearLines();
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = Quote.find("\r\n", from)) != std::string::npos; from = at + 2) lines.push_back(Quote.substr(from, at - from));
  if (from < Quote.size()) lines.push_back(Quote.substr(from));
  for (const std::string& line : lines) Log->AddMsg(line);
}

void TMainForm::QuoteFromStart() {
  // The pane's own cursor follows the lines as they are added, to the end of the long order
  // link; the pane scrolls to it when its page is next shown. The quote is read from its start.
  Log->FinishAdding();
  QTextCursor start(Log->document());
  Log->setTextCursor(start);
  Log->horizontalScrollBar()->setValue(0);
  Log->verticalScrollBar()->setValue(0);
}

// True when a ".dpr" named after the executable sits in the program folder; BuildOrderLink
// receives it.
bool TMainForm::DevSetup() const { return FileExists(ProgramFolder + AppExeName() + ".dpr"); }

void TMainForm::RecomputePrice(QObject* Sender) {
  // Requests made while settings load are dropped; LateInitialize computes once when loading ends.
  if (FStartingUp) return;
  // Settling the choices changes controls, and a message box lets other events in: a request
  // that comes meanwhile runs once this one is done.
  if (FRecomputing) {
    FRecomputeAgain = true;
    return;
  }
  FRecomputing = true;
  // The guarded body is called at once. Because it never lets an exception out, FRecomputing is
  // always cleared afterwards.
  Guarded([this] {
    do {
      FRecomputeAgain = false;
      const bool discount = spnDiscPercent->value() > 0 || spnDiscAmount->value() > 0;
      lblDiscEnabled->setVisible(discount);
      // Warns on every recompute while a discount is set but has no reason.
      if (discount && edtDiscReason->text().isEmpty())
        vantor::ShowUserMessage(vantor::TMsgKind::mkWarning, "Reason for discount not specified!");

      RPriceInput in = ReadChoices();
      const RPrice price = ComputePrice(in);
      ShowChoices(in, price);
      // On an error the last good quote, link and FPrice stay. The continue only repeats the loop
      // if a new request came meanwhile.
      if (!price.Ok) {
        vantor::ShowUserMessage(vantor::TMsgKind::mkError, price.Error);
        continue;
      }
      FPrice = price;
      const RCustomer customer = ReadCustomer();
      ShowQuote(BuildQuote(in, price, customer, S(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat))));
      FOrderLink = BuildOrderLink(in, price, customer, DevSetup());
      // With the copy button hidden, the order link is put into the log instead.
      if (btnCopyLink->isHidden()) {
        Log->AddPath("Purchase link: ");
        Log->AddPath("   " + FOrderLink);
      }
      QuoteFromStart();
      lblTotal->setText(Q(TotalText(in, price)));

      // The note counts its showings; from the second one it turns grey.
      if (FNoteMayShow) {
        lblNotFinal->show();
        if (++FNoteShows >= 2) SetTextColor(lblNotFinal, kNoteLater);
      } else {
        lblNotFinal->hide();
      }
    } while (FRecomputeAgain);
  })();
  FRecomputing = false;
}

// ---------------------------------------------------------------- control events

void TMainForm::LicenceKindClick() {
  // Rent licenses cannot have upgrades, so the box is cleared quietly and disabled. A site license
  // disables the quantity group and hides the volume note. The price is then recomputed once.
  const bool site = radLicSite->isChecked();
  if (radLicRnt->isChecked()) {
    SetCheckedQuiet(chkUpgrades, false);
    chkUpgrades->setEnabled(false);
  } else {
    chkUpgrades->setEnabled(true);
  }
  vantor::EnableGroup(grpQuantity, !site);
  lblVolumeDisc->setVisible(!site);
  RecomputePrice(sender());
}

void TMainForm::EmailChanged() {
  QPalette pal = edtUserEmail->palette();
  // Colours the e-mail field's background by whether IsValidEmailSimple accepts the text.
  pal.setColor(QPalette::Base, vantor::ToQColor(IsValidEmailSimple(S(edtUserEmail->text())) ? kEmailValid : kEmailInvalid));
  edtUserEmail->setPalette(pal);
}

void TMainForm::CopyLinkClick() { vantor::ClipboardSetText(Q(FOrderLink), 10); }

// The busy cursor covers only the connection test, and only success is reported here.
void TMainForm::CheckInternetClick() {
  vantor::CursorBusy();
  const bool ok = vantor::TestInternet();
  vantor::CursorNotBusy();
  if (ok) vantor::ShowUserMessage(vantor::TMsgKind::mkInfo, "Connected to Internet.");
}

// ---------------------------------------------------------------- quote and order

bool TMainForm::SaveQuoteAs(const std::string& FileName) {
  // Tested first so that the callers' message is the only one.
  return CanWriteTo(FileName) && Log->SaveAsRtf(FileName);
}

// Walks up from FQuoteFolder to the nearest existing folder and puts the missing part in front of
// the file name. For example, with the Desktop present but no "DNA Corvo quote" folder, the dialog
// opens on the Desktop with "DNA Corvo quote/DNA Corvo price tag.rtf". The loop stops at the root.
void TMainForm::btnGetQuoteClick() {
  QFileDialog dlg(this, QStringLiteral("Save DNA Corvo quote"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setNameFilters({QStringLiteral("Rich text files (*.rtf)"), QStringLiteral("All files (*)")});
  dlg.setDefaultSuffix(QStringLiteral("rtf"));
  // The dialog opens in the nearest folder that exists; the missing rest of the quote folder
  // goes before the file name and is created once the user says OK.
  QDir start(FQuoteFolder);
  QString missing;
  while (!start.exists() && !start.isRoot()) {
    missing = start.dirName() + QLatin1Char('/') + missing;
    start.setPath(QFileInfo(start.absolutePath()).path());
  }
  dlg.setDirectory(start.absolutePath());
  dlg.selectFile(missing + QStringLiteral("DNA Corvo price tag.rtf"));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  const std::string file = S(dlg.selectedFiles().first());
  const std::string folder = ExtractFolder(file);
  // Remembered for the next save even if creating or writing fails below.
  FQuoteFolder = Q(folder);
  if (ForceFolder(folder) < 0) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError,
                            "Cannot create folder: " + folder + "CRLF" +
                                "Please check that the disk is not full or write protected and that you may write there.");
    return;
  }
  if (!SaveQuoteAs(file)) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, CannotWriteMessage(file));
    return;
  }
  // An internet shortcut to the order page, beside the saved quote.
  const std::string shortcut = folder + "Place order now.url";
  if (!WriteInternetShortcut(shortcut, FOrderLink))
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, CannotWriteMessage(shortcut));
}

void TMainForm::btnPlaceOrderClick() {
  const std::string folder = AppDataFolderForce(kAppName);
  // The order can be placed without the kept copy; the user hears that it was not kept.
  const std::string copy = folder + "DNA Corvo customized price-" + DateTimeStamp() + ".RTF";
  if (!SaveQuoteAs(copy))
    vantor::ShowUserMessage(vantor::TMsgKind::mkWarning,
                            CannotWriteMessage(copy) + "CRLF CRLF" +
                                "The order page opens anyway, but this copy of the quote was not kept.");
  // Opens the order page whether or not the copy was saved.
  vantor::OpenWebPage(FOrderLink, "Cannot open the order page in the web browser. You can place the order at this address:");
}

}  // namespace costwise
