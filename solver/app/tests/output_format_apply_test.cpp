// The output-format command without widgets: what the setters keep, when the
// message is due, and "Set default" showing the dialog again.

#include "solver/app/output_format_apply.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/services/solver_services.h"

using namespace kor;
using namespace kor::app;

namespace {

const OutputFormatTexts kDefaults = {"%9d", "%15.7g", "%4d", "%15.7g", "%15.7g", ""};

class OutputFormatApply : public ::testing::Test {
 protected:
  void SetUp() override { ResetServicesForTest(); }
  void TearDown() override { ResetServicesForTest(); }
};

TEST_F(OutputFormatApply, WhatTheSettersKeepAndWhenTheMessageIsDue) {
  struct Case {
    int field;
    const char* entered;
    const char* kept;
    bool message;
  } cases[] = {
      {0, "%9d %9d", "%9d", true},  // two conversions
      {0, "%05d", "%05d", false},
      {0, "%ld", "%9d", true},  // no length letter for numbers
      {1, "%12.10e", "%12.10e", false},
      {1, "%12.10f", "%15.7g", true},   // a time step of 1 ps printed as zero
      {1, "%123.1f", "%15.7g", true},   // three-digit width
      {1, "%12.100f", "%15.7g", true},  // three-digit precision
      {1, "t=%lg s", "%15.7g", true},   // two words
      {1, "dT=%f", "%15.7g", true},     // the word holds more than the number
      {1, "%9.2e", "%15.7g", true},     // neighbouring steps of a long run run together
      {1, "%14.7e", "%14.7e", false},
      {0, "nT=%d", "%9d", true},
      {0, "%X", "%9d", true},
      {2, "%o", "%4d", true},           // the reader reads decimals
      {3, "%15.7ge5", "%15.7g", true},  // every value read back 1e5 times too large
      {4, "%#15.7g0", "%15.7g", true},  // below 1e-4 the 0 joins the exponent
      {2, "%s", "%4d", true},
      {3, "%+e", "%+e", false},
      {4, "%d", "%15.7g", true},  // an integer conversion for a value
      {5, "", "", false},         // raw 8-byte field values
      {5, "%12.5e", "%12.5e", false},
      {5, "%8.3f", "", true},  // 3.2e-7 written as zero
      {5, "%15.7ge5", "", true},
      {5, "%8.3", "", true},
      // A control character breaks the lines of the files.
      {4, "%15.7g\n", "%15.7g", true},
      {0, "%9d\n", "%9d", true},
      {0, "\t%9d", "%9d", true},
      {1, "%15.7g\r", "%15.7g", true},
      {5, "%12.5e\n", "", true},
  };
  for (const Case& c : cases) {
    ResetOutputFormats();
    OutputFormatTexts texts = kDefaults;
    texts[c.field] = c.entered;
    EXPECT_EQ(ApplyOutputFormats(texts), c.message) << c.field << " " << c.entered;
    OutputFormatTexts expected = kDefaults;
    expected[c.field] = c.kept;
    EXPECT_EQ(CurrentOutputFormats(), expected) << c.field << " " << c.entered;
  }
}

// Plays the dialog: each showing answers with the next entry of a script.
class ScriptedDialog : public OutputFormatDialogUi {
 public:
  struct Answer {
    OutputFormatTexts texts;
    Closed closed;
  };
  explicit ScriptedDialog(std::vector<Answer> script) : script_(std::move(script)) {}
  Closed Show(OutputFormatTexts& texts) override {
    shown.push_back(texts);
    const Answer& answer = script_.at(shown.size() - 1);
    texts = answer.texts;
    return answer.closed;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<OutputFormatTexts> shown;
  std::vector<std::string> messages;

 private:
  std::vector<Answer> script_;
};

TEST_F(OutputFormatApply, OkAppliesSavesAndShowsTheMessageOnce) {
  OutputFormatTexts entered = {"%d%d", "%12.10e", "%2d", "%s", "%s", "%q"};
  ScriptedDialog dialog({{entered, OutputFormatDialogUi::Closed::Ok}});
  std::vector<OutputFormatTexts> saved;
  RunOutputFormatCommand(dialog, [&] { saved.push_back(CurrentOutputFormats()); });
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0], kDefaults);
  EXPECT_EQ(dialog.messages, std::vector<std::string>{kInvalidFormatMessage});
  const OutputFormatTexts kept = {"%9d", "%12.10e", "%2d", "%15.7g", "%15.7g", ""};
  EXPECT_EQ(saved, std::vector<OutputFormatTexts>{kept});
}

// "Set default" (and Esc) applies what was entered, saves, then resets all
// six formats and shows them; only OK ends the command.
TEST_F(OutputFormatApply, SetDefaultResetsAllSixAndShowsTheDialogAgain) {
  SetFormatdT("%14.7e");
  OutputFormatTexts entered = {"%7d", "%13.6e", "%2d", "%e", "%E", "%9.2e"};
  ScriptedDialog dialog({{entered, OutputFormatDialogUi::Closed::SetDefault},
                         {kDefaults, OutputFormatDialogUi::Closed::Ok}});
  std::vector<OutputFormatTexts> saved;
  RunOutputFormatCommand(dialog, [&] { saved.push_back(CurrentOutputFormats()); });
  ASSERT_EQ(dialog.shown.size(), 2u);
  EXPECT_EQ(dialog.shown[0][1], "%14.7e");
  EXPECT_EQ(dialog.shown[1], kDefaults);
  EXPECT_TRUE(dialog.messages.empty());
  EXPECT_EQ(saved, (std::vector<OutputFormatTexts>{entered, kDefaults}));
  EXPECT_EQ(CurrentOutputFormats(), kDefaults);
}

// A format the reader cannot read back is named in the message with its
// reason, after the general text, which names only conversions that are
// taken.
TEST_F(OutputFormatApply, TheMessageSaysWhyAFormatDoesNotReadBack) {
  OutputFormatTexts entered = kDefaults;
  entered[3] = "%15.7ge5";
  entered[0] = "%d%d";
  entered[5] = "%8.3f";
  ScriptedDialog dialog({{entered, OutputFormatDialogUi::Closed::Ok}});
  RunOutputFormatCommand(dialog, {});
  ASSERT_EQ(dialog.messages.size(), 1u);
  EXPECT_EQ(dialog.messages[0],
            "A format is not valid and is replaced by the default.\nA format must have one "
            "conversion: d (i, u) for a number, g (e, f) for a value, width and precision of at "
            "most 2 digits."
            "\nThe format \"%15.7ge5\" of \"Falling - double\" is refused: 0.0001 printed as "
            "\"         0.0001e5\" is read back as 10"
            "\nThe format \"%8.3f\" of \"Field\" is refused: 0.0001 printed as \"   0.000\" is "
            "read back as 0");
}

// A format with a line feed pasted into a field: the message says so on
// one line of its own.
TEST_F(OutputFormatApply, TheMessageNamesAControlCharacter) {
  OutputFormatTexts entered = kDefaults;
  entered[2] = "%4d\n";
  ScriptedDialog dialog({{entered, OutputFormatDialogUi::Closed::Ok}});
  RunOutputFormatCommand(dialog, {});
  ASSERT_EQ(dialog.messages.size(), 1u);
  EXPECT_EQ(dialog.messages[0], std::string(kInvalidFormatMessage) +
                                    "\nThe format \"%4d\\n\" of \"Block - int\" is refused: it "
                                    "holds a control character");
  EXPECT_EQ(CurrentOutputFormats(), kDefaults);
}

// A cancel by the program applies, saves and resets nothing.
TEST_F(OutputFormatApply, CancelChangesNothing) {
  SetFormatdInp("%15.3e");
  OutputFormatTexts entered = {"%7d", "%11.4e", "%2d", "%e", "%E", "%9.2f"};
  ScriptedDialog dialog({{entered, OutputFormatDialogUi::Closed::Cancelled}});
  int saves = 0;
  RunOutputFormatCommand(dialog, [&] { ++saves; });
  EXPECT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(dialog.messages.empty());
  OutputFormatTexts expected = kDefaults;
  expected[3] = "%15.3e";
  EXPECT_EQ(CurrentOutputFormats(), expected);
}

}  // namespace
