// A two-graph pattern list printed to PDF, read back with the PDF tools: the
// whole legend (names, KND and Kip) lies on the page, and the dashed
// graphs and the dotted grid keep dashes of a visible length.

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "graph_viewer/korlobe/tests/korlobe_shell_fixture.h"
#include "plot_framework/plot/graph_figures.h"

namespace korlobetest {
namespace {

// The "#sDrawPointColor" line of a list: the point colour, then colour,
// pen style and width of the 16 slots; slot 0 dashed, slot 1 dash-dotted.
std::string StyleLine() {
  std::string line = "#sDrawPointColor 255;";
  for (int slot = 0; slot < 16; ++slot)
    line += platform::FormatC(" %d; %d; %d;", slot == 0 ? 0xFF0000 : 0x008000,
                              slot == 0   ? 1
                              : slot == 1 ? 3
                                          : 0,
                              10);
  return line;
}

// The text of every compressed stream of a PDF file.
std::string InflatedStreams(const QByteArray& pdf) {
  std::string text;
  qsizetype at = 0;
  while ((at = pdf.indexOf("stream", at)) >= 0) {
    if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
      at += 6;
      continue;
    }
    qsizetype start = at + 6;
    if (pdf.mid(start, 2) == "\r\n")
      start += 2;
    else if (pdf.mid(start, 1) == "\n")
      start += 1;
    const qsizetype end = pdf.indexOf("endstream", start);
    if (end < 0) break;
    // qUncompress wants the expected size in front (a hint it corrects).
    QByteArray packed(4, '\0');
    const quint32 hint = 1u << 22;
    for (int k = 0; k < 4; ++k) packed[k] = static_cast<char>((hint >> (24 - 8 * k)) & 0xFF);
    packed += pdf.mid(start, end - start);
    text += qUncompress(packed).toStdString() + "\n";
    at = end + 9;
  }
  return text;
}

TEST_F(KorlobeShellTest, APrintedListHoldsTheWholeLegendAndItsDashes) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  WriteDefaultListSettings();
  WriteArray("eight.DAT", 8);
  WriteArray("three.DAT", 3);
  const std::string list = File("two.dop");
  patterntest::WriteText(list, "#KORGROTS\r\n" + StyleLine() +
                                   "\r\neight.DAT Eight_emitters_in_a_row 1 1 1 1 1\r\n"
                                   "three.DAT Three_emitters_in_a_row 1 1 0 1 1\r\n");
  PlotProgramShell shell(kor::KorlobeProgram());
  ASSERT_TRUE(shell.StartUp(list));
  PlotView* view = WaitForPlot(shell);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->document().GraphCount(), 2);
  std::vector<std::string> legends;
  for (int i = 0; i < 2; ++i) {
    const kor::GraphRecord& graph = view->document().Graph(i);
    legends.push_back(view->flavour().legend(graph, kor::FiguresOf(graph)));
    ASSERT_NE(legends.back().find("Kip ="), std::string::npos) << legends.back();
  }

  const std::string pdf = File("two.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(QString::fromStdString(pdf));
    view->PrintTo(printer);
  }

  // Every word inside the page, and the legend rows whole in the text.
  QProcess process;
  process.start(pdftotext, {"-bbox", QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(process.waitForFinished(60000));
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  const QRegularExpressionMatch page =
      QRegularExpression(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re").match(html);
  ASSERT_TRUE(page.hasMatch()) << html.left(400).toStdString();
  const double pageWidth = page.captured(1).toDouble();
  const double pageHeight = page.captured(2).toDouble();
  QStringList words;
  const QRegularExpression word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    EXPECT_GE(m.captured(1).toDouble(), 0) << m.captured(5).toStdString();
    EXPECT_LE(m.captured(3).toDouble(), pageWidth) << m.captured(5).toStdString();
    EXPECT_LE(m.captured(4).toDouble(), pageHeight) << m.captured(5).toStdString();
    words << m.captured(5);
  }
  const QString text = words.join(' ');
  for (const std::string& legend : legends) {
    const QString expected = QString::fromStdString(legend).simplified();
    EXPECT_TRUE(text.contains(expected)) << legend << "\nin: " << text.toStdString();
  }

  // Dash arrays of the content: some, and none of hairline length. The page
  // is drawn at 1200 device units an inch; a screen dash is 4 pixels of a
  // 96 dpi screen, 50 device units (a gap 25, a dot 12.5).
  const std::string content =
      InflatedStreams(QByteArray::fromStdString(patterntest::ReadText(pdf)));
  const QRegularExpression dash(R"re(\[([0-9. ]+)\]\s*[-0-9.]+\s+d\b)re");
  int dashed = 0;
  for (auto it = dash.globalMatch(QString::fromStdString(content)); it.hasNext();) {
    const QStringList lengths = it.next().captured(1).split(' ', Qt::SkipEmptyParts);
    if (lengths.isEmpty()) continue;
    ++dashed;
    for (const QString& length : lengths)
      EXPECT_GE(length.toDouble(), 10.0) << length.toStdString();
  }
  EXPECT_GE(dashed, 3) << content.substr(0, 2000);
  fs::create_directories(KOR_SCREENSHOT_DIR);
  fs::copy_file(pdf, KOR_SCREENSHOT_DIR "/korlobe_two_graphs.pdf",
                fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace korlobetest
