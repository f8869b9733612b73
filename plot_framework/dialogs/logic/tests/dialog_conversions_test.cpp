// The pure conversions of the graph dialogs: widths in steps, the line-style
// buttons, the viewport's enabling and radio groups and the progress texts.
// Expected values are worked out by hand.

#include <gtest/gtest.h>

#include "plot_framework/dialogs/logic/graph_styles.h"
#include "plot_framework/dialogs/logic/line_style.h"
#include "plot_framework/dialogs/logic/progress.h"
#include "plot_framework/dialogs/logic/viewport.h"
#include "plot_framework/test_support/fixed_progress_loader.h"

using namespace kor;

namespace {

// Each width goes to the dialog as the whole number of steps of 15, rounded down, and comes back
// as steps times 15. So 29 becomes step 1 and returns as 15, and only multiples of 15 survive the
// round trip unchanged.
TEST(GraphStyleWidths, DocumentWidthsGoThroughStepsOfFifteen) {
  // 50 / 15 = 3 -> 45; 14 / 15 = 0 -> 0; 75 -> 5 -> 75.
  const struct {
    int document, step, back;
  } cases[] = {{50, 3, 45}, {14, 0, 0}, {75, 5, 75}, {15, 1, 15}, {29, 1, 15}};
  for (const auto& c : cases) {
    // Each case starts from fresh default slots, so the untouched slot 0 shows what the default
    // width becomes.
    StyleSlots document = DefaultStyleSlots(255);
    document[7].PenWidth = c.document;
    const StyleSlots dialog = SlotsForDialog(document);
    EXPECT_EQ(dialog[7].PenWidth, c.step) << c.document;
    StoreDialogSlots(dialog, document);
    EXPECT_EQ(document[7].PenWidth, c.back) << c.document;
    EXPECT_EQ(document[0].PenWidth, 45);  // the default 50 comes back as 45
  }
}

// Width 14 is step 0, which no width button stands for. OK then falls back to width 3 (see the
// cases of OkGivesPenAndWidthOfTheButtons), which is stored as 3 × 15 = 45. The colour handed in
// from the opened style reaches the document unchanged.
TEST(GraphStyleWidths, WidthWithoutAButtonBecomesStepThreeThroughTheLineDialog) {
  StyleSlots document = DefaultStyleSlots(255);
  document[2].PenWidth = 14;
  StyleSlots dialog = SlotsForDialog(document);
  const LineStyle opened = SlotLineStyle(dialog[2]);
  const LineStyleChoice choice = OpeningChoice(opened);
  EXPECT_EQ(choice.widthIndex, kNoWidthButton);
  SetSlotLineStyle(ChosenStyle(choice, opened.color), dialog[2]);
  StoreDialogSlots(dialog, document);
  EXPECT_EQ(document[2].PenWidth, 45);
  EXPECT_EQ(document[2].Color, 0xFFFF00u);
}

// Storing the dialog's defaults undoes slot 4's changed pen style and colour. It gives every slot
// width 45, marker colour 0xFFFF00 and marker pen width 10, and leaves the marker points as the
// document defaults have them.
TEST(GraphStyleWidths, DialogDefaultsDifferFromTheDocumentsInWidthAndMarkerColour) {
  StyleSlots document = DefaultStyleSlots(255);
  document[4].PenStyle = 2;
  document[4].Color = 0x123456;
  StoreDialogSlots(DialogDefaultSlots(), document);
  const StyleSlots reference = DefaultStyleSlots(255);
  for (size_t s = 0; s < document.size(); ++s) {
    EXPECT_EQ(document[s].Color, reference[s].Color) << s;
    EXPECT_EQ(document[s].PenStyle, 0) << s;
    EXPECT_EQ(document[s].PenWidth, 45) << s;
    EXPECT_EQ(document[s].MarkerColor, 0xFFFF00u) << s;
    EXPECT_EQ(document[s].MarkerPenStyle, 0) << s;
    EXPECT_EQ(document[s].MarkerPenWidth, 10) << s;
    for (size_t k = 0; k < 10; ++k) {
      EXPECT_EQ(document[s].MarkerPoints[k].x, reference[s].MarkerPoints[k].x);
      EXPECT_EQ(document[s].MarkerPoints[k].y, reference[s].MarkerPoints[k].y);
    }
  }
  EXPECT_EQ(document[8].Color, 0x001480u);
}

// Pens 0 to 4 keep their own button and the others fall back to index 0. Widths 1 to 5 map to
// index width − 1 and other widths to no button. The pens 3 and 4 open on the first width button
// whatever the width, even 9.
TEST(LineStyleButtons, OpeningChoiceFollowsPenAndWidth) {
  const struct {
    int pen, width, styleIndex, widthIndex;
  } cases[] = {{0, 1, 0, 0},
               {0, 5, 0, 4},
               {0, 6, 0, kNoWidthButton},
               {0, 0, 0, kNoWidthButton},
               {3, 4, 3, 0},
               {4, 9, 4, 0},
               {7, 2, 0, 1},
               {-1, 3, 0, 2}};
  for (const auto& c : cases) {
    const LineStyleChoice choice = OpeningChoice(LineStyle{c.pen, c.width, 0});
    EXPECT_EQ(choice.styleIndex, c.styleIndex) << c.pen << " " << c.width;
    EXPECT_EQ(choice.widthIndex, c.widthIndex) << c.pen << " " << c.width;
    // The wider width buttons are usable only with style index 0.
    EXPECT_EQ(WideButtonsEnabled(choice), c.styleIndex == 0);
  }
}

// Button index i gives pen i and width i + 1. An index with no button, 5 or −1, gives pen 0 and
// width 3, and the colour is passed through.
TEST(LineStyleButtons, OkGivesPenAndWidthOfTheButtons) {
  const struct {
    int styleIndex, widthIndex, pen, width;
  } cases[] = {{0, 0, 0, 1}, {1, 1, 1, 2}, {2, 2, 2, 3},  {3, 3, 3, 4},
               {4, 4, 4, 5}, {5, 5, 0, 3}, {-1, -1, 0, 3}};
  for (const auto& c : cases) {
    const LineStyle style = ChosenStyle(LineStyleChoice{c.styleIndex, c.widthIndex}, 0x0000FF);
    EXPECT_EQ(style.penStyle, c.pen) << c.styleIndex;
    EXPECT_EQ(style.width, c.width) << c.widthIndex;
    EXPECT_EQ(style.color, 0x0000FFu);
  }
}

TEST(LineStyleButtons, DotForcesWidthOneAndSolidKeepsIt) {
  LineStyleChoice choice = OpeningChoice(LineStyle{0, 4, 0});
  EXPECT_EQ(choice.widthIndex, 3);
  ChooseStyle(choice, 2);  // "Dot"
  EXPECT_EQ(choice.widthIndex, 0);
  EXPECT_FALSE(WideButtonsEnabled(choice));
  ChooseStyle(choice, 0);  // "Solid"
  EXPECT_TRUE(WideButtonsEnabled(choice));
  // Going back to Solid does not bring back width 4: the index reset to 0 gives width 1.
  EXPECT_EQ(ChosenStyle(choice, 0).width, 1);
  choice.widthIndex = 4;  // another width chosen
  EXPECT_EQ(ChosenStyle(choice, 0).width, 5);
}

// A range is editable only when its automatic flag is 0, and the markers only when points are
// drawn. The user unit is editable only in the S-matrix form with X type 4; the pattern row with X
// type 4 shows that the form matters.
TEST(ViewportRules, EnablingFollowsFlagsAndTheUserUnit) {
  const struct {
    DialogForm form;
    int autoX, autoY, drawPoint, xType;
    ViewportEnabling expected;
  } cases[] = {
      {DialogForm::kPattern, 1, 1, 0, 0, {false, false, false, false}},
      {DialogForm::kPattern, 0, 1, 1, 1, {true, false, true, false}},
      {DialogForm::kPattern, 1, 0, 0, 4, {false, true, false, false}},
      {DialogForm::kSMatrix, 0, 0, 1, 4, {true, true, true, true}},
      {DialogForm::kSMatrix, 1, 1, 0, 0, {false, false, false, false}},
      {DialogForm::kSMatrix, 1, 1, 0, 3, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    ViewportRecord record;
    record.autoX = c.autoX;
    record.autoY = c.autoY;
    record.drawPoint = c.drawPoint;
    record.xTypeIndex = c.xType;
    const ViewportEnabling e = ViewportEnablingFor(record, c.form);
    EXPECT_EQ(e.xRange, c.expected.xRange);
    EXPECT_EQ(e.yRange, c.expected.yRange);
    EXPECT_EQ(e.markers, c.expected.markers);
    EXPECT_EQ(e.userUnit, c.expected.userUnit);
  }
}

// Worked: 3 gives index 1 with normalised 1. 5 gives index 3 with normalised 1, which is past the
// pattern form's two buttons, so CheckedRadioIndex gives −1. PatternYType brings each type back.
TEST(ViewportRules, PatternYTypesAndIndexesWithoutAButton) {
  const struct {
    int nYType, index, normalised, checked;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 1}, {2, 0, 1, 0}, {3, 1, 1, 1}, {5, 3, 1, -1}};
  for (const auto& c : cases) {
    ViewportRecord record;
    SetPatternYType(c.nYType, record);
    EXPECT_EQ(record.yTypeIndex, c.index) << c.nYType;
    EXPECT_EQ(record.normalised, c.normalised) << c.nYType;
    EXPECT_EQ(PatternYType(record), c.nYType);
    EXPECT_EQ(CheckedRadioIndex(record.yTypeIndex, YTypeButtonCount(DialogForm::kPattern)),
              c.checked);
  }
  // An X type the pattern form has no button for; the S-matrix form has five.
  EXPECT_EQ(CheckedRadioIndex(2, XTypeButtonCount(DialogForm::kPattern)), -1);
  EXPECT_EQ(CheckedRadioIndex(4, XTypeButtonCount(DialogForm::kSMatrix)), 4);
  EXPECT_EQ(CheckedRadioIndex(-1, XTypeButtonCount(DialogForm::kSMatrix)), -1);
}

// Graph index 2 is the third of 4 and half done, so the total is (2 + 0.5) / 4 = 62.5%, with its
// bar cut down to 62. The 75 seconds read as 1 minute 15.
TEST(ProgressTexts, GraphThreeOfFourAtHalf) {
  const ProgressTexts t = FormatProgress(50.0, 2, 4, 401, 75);
  EXPECT_EQ(t.currentPercent, " 50.0%");
  EXPECT_EQ(t.totalPercent, " 62.5%");
  EXPECT_EQ(t.currentBar, 50);
  EXPECT_EQ(t.totalBar, 62);
  EXPECT_EQ(t.patternNumber, 3);
  EXPECT_EQ(t.patternCount, 4);
  EXPECT_EQ(t.emitterCount, 401);
  EXPECT_EQ(t.elapsed, " 1:15");
  // Each percentage text here is six characters wide, so 100 keeps no decimal digit.
  const ProgressTexts done = FormatProgress(100.0, 0, 1, 0, 0);
  EXPECT_EQ(done.currentPercent, " 100.%");
  EXPECT_EQ(done.totalBar, 100);
}

// Up to 60 seconds show alone, up to 3600 as minutes:seconds, and beyond that as
// hours:minutes:seconds. Each field is two wide and padded with a space: 3725 = 1 h 2 min 5 s.
TEST(ProgressTexts, ElapsedTime) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {{0, " 0"},          {45, "45"},         {60, "60"},
               {61, " 1: 1"},      {75, " 1:15"},      {3600, "60: 0"},
               {3601, " 1: 0: 1"}, {3725, " 1: 2: 5"}, {36000 + 59, "10: 0:59"}};
  for (const auto& c : cases) EXPECT_EQ(ElapsedText(c.seconds), c.text) << c.seconds;
}

// Elapsed time is the poll time minus startSeconds: 1045 − 1000 = 45.
TEST(ProgressTexts, PollReadsTheDocumentsProgress) {
  LoadProgress load;
  CalculationProgress progress;
  progress.startSeconds = 1000;
  EXPECT_FALSE(ReadProgress(progress, 1045));  // no document yet
  progress.load = &load;
  // There are no texts for an empty run or for an index outside 0 to count − 1.
  const struct { int index, count; } nothingToShow[] = {{0, 0}, {-1, 4}, {4, 4}};
  for (const auto& c : nothingToShow) {
    load.index = c.index;
    load.count = c.count;
    EXPECT_FALSE(ReadProgress(progress, 1045)) << c.index << " of " << c.count;
  }
  load.index = 2;
  load.count = 4;
  // Without a loader the current graph counts as 0%, so graph 2 of 4 gives 50% in total.
  std::optional<ProgressTexts> between = ReadProgress(progress, 1045);
  ASSERT_TRUE(between);
  EXPECT_EQ(between->currentPercent, " 0.00%");
  EXPECT_EQ(between->totalPercent, " 50.0%");
  // A loader built with 50 and 12 puts the current graph at half, so the total becomes (2 + 0.5) /
  // 4 = 62.5%, and it supplies the 12 emitters.
  progress_fixture::FixedProgressLoader loader(50, 12);
  load.loader = &loader;
  std::optional<ProgressTexts> texts = ReadProgress(progress, 1045);
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->totalPercent, " 62.5%");
  EXPECT_EQ(texts->emitterCount, 12);
  EXPECT_EQ(texts->elapsed, "45");
}

}  // namespace
