// The agreement shown on the first start: closes on "I agree" only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "FormAgreement.h"
#include "FrmCorvo.h"
#include "MainWindowEnv.h"

using sftest::MainWindowEnv;

// ShowAgreementFile shows the dialog modally and does not return until it closes, so the checks
// run from a zero-delay timer that fires inside the dialog's own event loop. Only the final click
// on btnAgree should end that loop and let the call return.
TEST(Agreement, OnlyIAgreeClosesIt) {
  MainWindowEnv env;
  const std::string license = env.File("system/license.txt", "Terms of use\nLine two\n");
  bool sawDialog = false, survivedEscape = false, noCloseBox = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TfrmAgreement*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    sawDialog = true;
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Agreement"));
    EXPECT_EQ(dlg->mmoLicense->toPlainText(), QStringLiteral("Terms of use\nLine two\n"));
    EXPECT_TRUE(dlg->mmoLicense->isReadOnly());
    EXPECT_TRUE(dlg->btnAgree->isDefault());
    EXPECT_TRUE(dlg->btnAgree->font().bold());
    // Both flags must hold: the title bar offers no close button and the dialog stays above other
    // windows.
    noCloseBox = !(dlg->windowFlags() & Qt::WindowCloseButtonHint) && (dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    QTest::keyClick(dlg, Qt::Key_Escape);
    dlg->close();  // the window manager's close: refused as well
    // Read after both Escape and close() have been tried, so a visible dialog shows that neither
    // of them closed it.
    survivedEscape = dlg->isVisible();
    QTest::mouseClick(dlg->btnAgree, Qt::LeftButton);
  });
  seqforge::ShowAgreementFile(license);
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(survivedEscape);
  EXPECT_TRUE(noCloseBox);
  // No modal widget left after the return confirms the agree click really closed the dialog.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Agreement, EnterAgreesAndAMissingTextShowsNothing) {
  MainWindowEnv env;
  const std::string license = env.File("system/license.txt", "Terms");
  QTimer::singleShot(0, [] {
    // Return presses btnAgree because it is the default button, so this closes the dialog the same
    // way the click does.
    if (QWidget* dlg = QApplication::activeModalWidget()) QTest::keyClick(dlg, Qt::Key_Return);
  });
  seqforge::ShowAgreementFile(license);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // No text beside the program (the test program has no system folder): no dialog at all.
  bool shown = false;
  // Any dialog that does appear is recorded and hidden, so the test fails instead of hanging in a
  // modal loop.
  QTimer::singleShot(0, [&] {
    if (QWidget* dlg = QApplication::activeModalWidget()) {
      shown = true;
      dlg->hide();
    }
  });
  seqforge::ShowAgreement();
  seqforge::ShowAgreementFile(env.Dir.str() + "system/missing.txt");
  // Lets the timer fire even though no modal loop ran to deliver it.
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);
}

// Centred over the main window, normal or maximised.
TEST(Agreement, IsCentredOverTheMainWindow) {
  MainWindowEnv env;
  const std::string license = env.File("system/license.txt", "Terms");
  env.CreateMainWindowOnly();
  for (bool maximized : {false, true}) {
    SCOPED_TRACE(maximized ? "maximised" : "normal");
    if (maximized) FrmCorvo->showMaximized();
    else FrmCorvo->setGeometry(40, 30, 900, 700);
    QPoint centre;
    QTimer::singleShot(0, [&] {
      if (QWidget* dlg = QApplication::activeModalWidget()) {
        // Read while the dialog is still up, before Return closes it.
        centre = dlg->frameGeometry().center();
        QTest::keyClick(dlg, Qt::Key_Return);
      }
    });
    seqforge::ShowAgreementFile(license);
    const QPoint expected = FrmCorvo->frameGeometry().center();
    // A tolerance of 2 pixels in Manhattan distance allows for rounding when the frame is centred.
    EXPECT_LE((centre - expected).manhattanLength(), 2) << centre.x() << "," << centre.y();
  }
}
