// The helpers that answer boxes act only while the watch they return is held: a helper whose
// watch is gone (its test ended, or returned at a failed assertion before the box came) never
// answers a later box, nor writes into the frame it was given.
#include <QMessageBox>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ControlsTestUtil.h"

using controls_test::BoxAnswer;

TEST(BoxAnswering, AHelperEndsWithItsWatch) {
  struct RCase {
    const char* What;
    std::function<testsupport::ModalWatch(std::vector<BoxAnswer>*)> Arm;  // answers Yes
  };
  BoxAnswer single;
  const RCase cases[] = {
      {"AnswerNextBox", [&single](std::vector<BoxAnswer>*) { return controls_test::AnswerNextBox(&single, QMessageBox::Yes); }},
      {"AnswerBoxes", [](std::vector<BoxAnswer>* A) { return controls_test::AnswerBoxes(A, {QMessageBox::Yes}); }},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    single = {};
    std::vector<BoxAnswer> dropped;
    { const testsupport::ModalWatch gone = c.Arm(&dropped); }

    std::vector<BoxAnswer> later;
    const auto answering = controls_test::AnswerBoxes(&later, {QMessageBox::No});
    const auto answer = QMessageBox::question(nullptr, "Box", "Later", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(answer, QMessageBox::No);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].Text, "Later");
    EXPECT_FALSE(single.Seen);
    EXPECT_TRUE(dropped.empty());
  }
}
