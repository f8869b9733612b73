/*
 * Reload tests for graph lists. Each test writes data files and a list with the fixture's Write,
 * opens the list with Open, and checks the document's graph records, error names, parameters and
 * the fixture's log_ of loaded paths. Expressions are evaluated only inside a
 * ScopedExpressionContext. The later tests recompute after a range change, build a graph set on a
 * worker thread and adopt it, and read lists that have no graph lines, too many graph lines or
 * hostile text.
 */
#include <cmath>
#include <string>
#include <thread>

#include "foundation/expression/expression_evaluator.h"
#include "list_test_fixture.h"

using namespace kor;

namespace {
using GraphListReloadTest = ListTest;

// Three of these graph lines fail, each in its own way. Each failed line keeps its place and gets
// an Error_ name, so the count stays 5 and ErrorText stays empty.
TEST_F(GraphListReloadTest, ExpressionGraphsTakeTheLastFilesXValues) {
  Write("a.dat", "0.5 0\n0.2 0\n");
  Write("b.dat", "0 0.2\n0 -0.5\n");
  Write("short.dat", "1 0\n");
  Write("l.agl",
        "#ANGLELIST\n#Xmin 2\n#Xmax 4\n"
        "{[a.dat]-[b.dat]} Diff\n"
        "{[a.dat]-[short.dat]} Mixed\n"
        "{[a.dat]-[none.dat]} Missing\n"
        "{a.dat} Bad\n"
        "{[a.dat]} \"Quoted legend\" 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->ErrorText(), "");
  ASSERT_EQ(doc->GraphCount(), 5);
  const GraphRecord& diff = doc->Graph(0);
  ASSERT_TRUE(diff.Expression);
  // The two points are spread evenly from #Xmin 2 to #Xmax 4, giving x values of 2 and 4. An
  // expression graph keeps its x values but no Y values, because its values come from the
  // Expression evaluators. DataPath is b.dat, the last file named.
  EXPECT_EQ(diff.XValues, (std::vector<double>{2.0, 4.0}));
  EXPECT_TRUE(diff.YValues.empty());
  EXPECT_EQ(diff.DataPath, Path("b.dat"));
  EXPECT_EQ(doc->Frequency(), 2.5e9);  // the first graph's data
  // VSWR 3 - 1.5 and 1.5 - 3 at the two points.
  ScopedExpressionContext context;
  // At point 0, a.dat's modulus of 0.5 gives (1 + 0.5) / (1 - 0.5) = 3. b.dat's modulus of 0.2
  // gives 1.2 / 0.8 = 1.5.
  EXPECT_NEAR(diff.Expression->EvaluateVswr(0), 1.5, 1e-12);
  EXPECT_NEAR(diff.Expression->EvaluateVswr(1), -1.5, 1e-12);
  // short.dat has one point against a.dat's two, so the points cannot be paired.
  EXPECT_EQ(doc->Graph(1).GraphicsName,
            "Error_expression_different_freq_array_{[a.dat]-[short.dat]}");
  EXPECT_EQ(doc->Graph(2).GraphicsName, "Error_when_read_file_none.dat");
  EXPECT_EQ(doc->Graph(3).GraphicsName, "Error_expression_absent_or_bad_file_name_{a.dat}");
  EXPECT_EQ(doc->Graph(4).GraphicsName, "Quoted legend");
  for (int i = 1; i < 4; ++i) EXPECT_EQ(doc->Graph(i).PointCount(), 0) << i;
}

// An expression the evaluator cannot take at any point is an error graph
// without points, not a graph of zeros: a sum of 256 files nests deeper
// than the evaluator allows, and one of 480 also passes its buffer of 9999
// characters (a VSWR of 1.2222222222222223 is 20 characters with its
// brackets). A sum of 255 files is evaluated.
TEST_F(GraphListReloadTest, AnExpressionTheEvaluatorCannotTakeIsAnErrorGraph) {
  Write("a.dat", "0.1 0\n0.1 0\n");
  // Builds {[a.dat]+[a.dat]+...} with the given number of file terms.
  const auto sum = [](int files) {
    std::string text = "{";
    for (int i = 0; i < files; ++i) text += i == 0 ? "[a.dat]" : "+[a.dat]";
    return text + "}";
  };
  Write("l.agl", "#ANGLELIST\n" + sum(255) + " Fits 1 1 1 1 1\n" + sum(256) + " Deep 1 1 1 1 1\n" +
                     sum(480) + " Long 1 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->ErrorText(), "");
  ASSERT_EQ(doc->GraphCount(), 3);
  ASSERT_EQ(doc->Graph(0).PointCount(), 2);
  EXPECT_EQ(doc->Graph(0).GraphicsName, "Fits");
  ScopedExpressionContext context;
  // 255 times the VSWR (1 + 0.1) / (1 - 0.1).
  EXPECT_NEAR(doc->Graph(0).Expression->EvaluateVswr(1), 255 * 11.0 / 9, 1e-9);
  for (int i : {1, 2}) {
    // rfind at position 0 tests for a prefix. Both the too-deep sum and the too-long sum get the
    // too_long error name, followed by the start of the expression.
    EXPECT_EQ(doc->Graph(i).GraphicsName.rfind("Error_expression_too_long_{[a.dat]+[a.dat]+", 0),
              0u)
        << i;
    EXPECT_EQ(doc->Graph(i).PointCount(), 0) << i;
  }
}

TEST_F(GraphListReloadTest, RangeChangeRecomputesFileAndExpressionGraphs) {
  Write("a.dat", "1 0\n2 0\n3 0\n");
  Write("l.agl", "#ANGLELIST\n#Xmin 0\n#Xmax 2\na.dat\n{[a.dat]*2} E\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->Graph(0).XValues, (std::vector<double>{0, 1, 2}));
  doc->Parameters().Xmin = 10;
  doc->Parameters().Xmax = 30;
  // The log records each data file read, so RecomputeAll must rebuild the graphs from data it
  // already holds.
  const size_t loads = log_.paths.size();
  doc->RecomputeAll();
  EXPECT_EQ(log_.paths.size(), loads);  // no file read again
  // Three points from 10 to 30 give steps of 10, and the y values stay the file's, so point 2
  // still has re 3.
  EXPECT_EQ(doc->Graph(0).XValues, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(doc->Graph(0).YValues[2].re, 3.0);
  EXPECT_EQ(doc->Graph(1).XValues, (std::vector<double>{10, 20, 30}));
  ScopedExpressionContext context;
  // Point 1 of a.dat has a modulus of 2, which the expression doubles to 4.
  EXPECT_NEAR(doc->Graph(1).Expression->EvaluateModulus(1), 4.0, 1e-12);
}

// Recomputing must not give a failed graph any points or a new name.
TEST_F(GraphListReloadTest, FailedGraphStaysFailedOnARangeChange) {
  Write("l.agl", "#ANGLELIST\nmissing.dat\n");
  auto doc = Open(Path("l.agl"));
  doc->RecomputeAll();
  EXPECT_EQ(doc->Graph(0).PointCount(), 0);
  EXPECT_EQ(doc->Graph(0).GraphicsName, "Error_when_read_missing.dat");
}

TEST_F(GraphListReloadTest, WorkerBuildsASetThatIsSwappedInWhole) {
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat A 1 1 1 1\na.dat B 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->GraphCount(), 2);
  Write("l.agl", "#ANGLELIST\na.dat C 1 1 1 1\n");
  GraphSet set;
  // The worker reads the rewritten list into a separate GraphSet. Joining before any check keeps
  // the assertions free of races.
  std::thread worker([&] { set = doc->BuildGraphSet(); });
  worker.join();
  // Until the swap the document shows what it had.
  EXPECT_EQ(doc->GraphCount(), 2);
  EXPECT_EQ(doc->Graph(1).GraphicsName, "B");
  doc->AdoptGraphSet(std::move(set));
  ASSERT_EQ(doc->GraphCount(), 1);
  EXPECT_EQ(doc->Graph(0).GraphicsName, "C");
  // After the adopt, the progress count is back at 0 and no loader is left, and each logged load
  // was shown as current.
  EXPECT_EQ(doc->Progress().count.load(), 0);
  EXPECT_EQ(doc->Progress().loader.load(), nullptr);
  EXPECT_EQ(log_.shownAsCurrent, std::vector<bool>(log_.paths.size(), true));
}

// Comment lines, key lines, empty lines and blank-only lines are not graph lines. The list reads
// to the zero-graph error, but its #Xmin key is still taken.
TEST_F(GraphListReloadTest, ListWithoutGraphLines) {
  Write("l.agl", "#ANGLELIST\n!only comments\n#Xmin 4\n\n   \n");
  auto doc = Open(Path("l.agl"));
  EXPECT_EQ(doc->ErrorText(), "number of graphic = 0");
  EXPECT_EQ(doc->GraphCount(), 0);
  EXPECT_EQ(doc->Parameters().Xmin, 4.0);
}

TEST_F(GraphListReloadTest, TooManyGraphLinesAreRefusedBeforeAllocation) {
  std::string list = "#ANGLELIST\n";
  // The empty log at the end shows that the list was refused before any data file was read.
  for (int i = 0; i < 100001; ++i) list += "a\n";
  Write("l.agl", list);
  auto doc = Open(Path("l.agl"));
  EXPECT_EQ(doc->ErrorText(), "fatal - not memory for graphics array");
  EXPECT_EQ(doc->GraphCount(), 0);
  EXPECT_TRUE(log_.paths.empty());
}

TEST_F(GraphListReloadTest, StylesComeFromSlotIModulo16) {
  Write("a.dat", kThreePoints);
  std::string list = "#ANGLELIST\n#sDrawPointColor 77;\n";
  // With 18 graphs and 16 style slots, graphs 16 and 17 wrap round to slots 0 and 1.
  for (int i = 0; i < 18; ++i) list += "a.dat\n";
  Write("l.agl", list);
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->GraphCount(), 18);
  const StyleSlots defaults = DefaultStyleSlots(77);
  EXPECT_EQ(doc->Graph(0).Style.Color, defaults[0].Color);
  EXPECT_EQ(doc->Graph(16).Style.Color, defaults[0].Color);
  EXPECT_EQ(doc->Graph(17).Style.Color, defaults[1].Color);
  // The #sDrawPointColor key gives graph 5 its marker colour of 77.
  EXPECT_EQ(doc->Graph(5).Style.MarkerColor, 77u);
  EXPECT_EQ(doc->Graph(5).Style.MarkerPoints[9].y, 200);  // last point repeated
}

// Lists written by anyone: every one is read to an error or to graphs,
// never to a crash (this runs under the address sanitizer too).
TEST_F(GraphListReloadTest, HostileListsAreReadSafely) {
  Write("a.dat", kThreePoints);
  // The texts hold overlong words and blanks, unbalanced or deeply nested brackets, runs of
  // operators, bare quotes, empty and overlong key values, out-of-range integers, control and high
  // bytes, and path-like words. The explicit length of 18 keeps the embedded NUL bytes in the
  // string.
  const std::string hostile[] = {
      std::string("#ANGLELIST\n") + std::string(30000, 'x') + "\n",
      std::string("#ANGLELIST\n") + std::string(30000, '[') + "\n",
      std::string("#ANGLELIST\n") + std::string(20001, ' ') + "a.dat\n",
      "#ANGLELIST\n\"\n\"\"\n\" \" \" \"\n",
      "#ANGLELIST\n{\n}\n{}\n{[}\n{[]}\n{[[[]]]}\n{]]]]}\n",
      "#ANGLELIST\n{" + std::string(12000, '[') + "a.dat" + std::string(12000, ']') + "}\n",
      "#ANGLELIST\n{" + std::string(6000, '+') + "[a.dat]" + std::string(6000, '*') + "}\n",
      "#ANGLELIST\n#sDrawTextFont\n#sDrawTextFont ;\n#sDrawTextFont " + std::string(5000, ';') +
          "\n#sDrawPointColor " + std::string(5000, '9') + ";\n#PointDrawFlag ;;;\na.dat\n",
      "#ANGLELIST\na.dat a 1 -2147483648 2147483647 99999999999999999999 -1\n",
      std::string("#ANGLELIST\n\0\0\0\x01\x02\xff\xfe\n", 18) + "a.dat\n",
      "#ANGLELIST\n/\n//\n..\n.\n:\n\\\\\n",
      "#ANGLELIST\n" + std::string(9990, 'n') + "\n",
      "#ANGLELIST\n#EditorFileName " + std::string(20000, 'e') + "\n",
  };
  // Each text must open with an error text under 300 characters, evaluate its expressions,
  // recompute and save. The saved list must then reopen with the same file names and the same
  // names to save.
  for (const std::string& text : hostile) {
    Write("h.agl", text);
    auto doc = Open(Path("h.agl"));
    EXPECT_LE(doc->ErrorText().size(), 299u);
    for (int i = 0; i < doc->GraphCount(); ++i) {
      // Error texts are cut; the list's own names stay whole.
      if (doc->Graph(i).GraphicsName.rfind("Error_", 0) == 0) {
        EXPECT_LE(doc->Graph(i).GraphicsName.size(), 9999u);
      }
      ScopedExpressionContext context;
      if (doc->Graph(i).Expression) doc->Graph(i).Expression->EvaluatePhaseDeg(0);
    }
    doc->RecomputeAll();
    EXPECT_EQ(doc->SaveParameters(), 0);
    // What was saved reads back as the same graphs.
    auto again = Open(Path("h.agl"));
    ASSERT_EQ(again->GraphCount(), doc->GraphCount());
    for (int i = 0; i < doc->GraphCount(); ++i) {
      EXPECT_EQ(again->Graph(i).TFileName, doc->Graph(i).TFileName);
      EXPECT_EQ(again->Graph(i).NameToSave(), doc->Graph(i).NameToSave());
    }
  }
}
}  // namespace
