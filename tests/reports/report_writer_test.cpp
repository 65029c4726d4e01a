// The report line model and page model, written to a report file and to a
// printer that is a file, a command or a full device; a failing target ends
// the report with a message and nothing more is written.
#include "reports/report_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "dialogs/report_output.h"
#include "host/files.h"
#include "reports/pager.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using testing_support::Char;

class ReportWriterTest : public testing_support::ProgramTest {
 protected:
  void TearDown() override {
    CloseReportChannel(p->report);
    unsetenv("TAVREL_LPT1");
    ProgramTest::TearDown();
  }
  void ToReportFile() {
    std::string error;
    ASSERT_TRUE(OpenReportFileChannel(p->report, "OUT.RPT", error)) << error;
  }
  // An IBM printer on LPT1, which is the setting given.
  void ToPrinter(const std::string& setting) {
    setenv("TAVREL_LPT1", setting.c_str(), 1);
    UsePrinter(p->report, PrinterChoice::kIbm);
    OpenPrinterChannel(p->report);
  }
  std::string Text(const std::string& name) {
    const auto bytes = FileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
  // The screen at the last key wait has the failure message with reason.
  void ExpectFailureShown(const std::string& reason) {
    ASSERT_FALSE(waits.empty());
    const host::ScreenImage& s = waits.back();
    EXPECT_NE(Row(s, 4).find("[PRINTING STOPPED]"), std::string::npos) << Row(s, 4);
    EXPECT_NE(Row(s, 11).find(reason), std::string::npos) << Row(s, 11);
    EXPECT_EQ(At(s, 13, 10, 65),
              "The report stops here.  The stock and log files are not affected.");
    EXPECT_TRUE(p->report.report_abort);
  }
};

TEST_F(ReportWriterTest, LineModel) {
  const std::string x160(160, 'x');
  struct Case {
    const char* what;
    std::function<void(ReportWriter&)> write;
    std::string expected;
  } cases[] = {
      {"padded up to the column", [](ReportWriter& w) { w.Text(5, "AB").EndLine(); }, "    AB\r\n"},
      {"at the print position: no new line",
       [](ReportWriter& w) { w.Text(1, "ABCD").Text(5, "E").EndLine(); }, "ABCDE\r\n"},
      {"past the column: the line is ended first",
       [](ReportWriter& w) { w.Text(1, "ABCDEF").Text(3, "X").EndLine(); }, "ABCDEF\r\n  X\r\n"},
      {"an open line is ended by the next item at a lower column",
       [](ReportWriter& w) { w.Text(2, "ONE").Text(2, "TWO").Text(2, "THREE"); },
       " ONE\r\n TWO\r\n THREE"},
      {"integers with a leading blank",
       [](ReportWriter& w) { w.Integer(2, 7).Text(".").Text(37, "PAGE").Integer(12); },
       "  7." + std::string(32, ' ') + "PAGE 12"},  // the digit in column 3
      {"a picture at its full width",
       [](ReportWriter& w) { w.Number(1, "####", 12).Number("$$#,###,###.##", 1234.5); },
       "  12     $1,234.50"},
      {"FormatNumber without the leading blanks",
       [](ReportWriter& w) { w.Text(7, "SHARES=").FormatNumber("#########.####", 100); },
       "      SHARES=100.0000"},
      {"line ends and empty lines",
       [](ReportWriter& w) { w.EndLine().Text("A").EmptyLine().EmptyLine().Text("B").EndLine(); },
       "\r\nA\r\n\r\n\r\nB\r\n"},
      {"exactly 160 characters are one line", [&](ReportWriter& w) { w.Text(x160).EndLine(); },
       x160 + "\r\n"},
      {"a longer line goes on on the next",
       [&](ReportWriter& w) { w.Text(x160).Text("yz").Text(5, "Q").EndLine(); },
       x160 + "\r\nyz  Q\r\n"},
      {"a number that runs past column 160 goes on on the next line as text does",
       [&](ReportWriter& w) {
         w.Text(std::string(150, 'x')).Number("$$#,###,###.##", 1234.5).EndLine();
       },
       std::string(150, 'x') + "     $1,23\r\n4.50\r\n"},
      {"column 155 of the widest report", [](ReportWriter& w) { w.Integer(155, 1000).Text("."); },
       std::string(154, ' ') + " 1000."},
      {"a negative integer: the blank, then the minus",
       [](ReportWriter& w) {
         w.Integer(3, -42).Text("|").Integer(0).Integer(std::numeric_limits<long long>::min());
         w.Text(40, "|").EndLine();
       },
       "   -42| 0 -9223372036854775808" + std::string(9, ' ') + "|\r\n"},
      {"an integer that runs past column 160 goes on on the next line as text does",
       [&](ReportWriter& w) { w.Text(std::string(158, 'x')).Integer(12345).Text(9, "|"); },
       std::string(158, 'x') + " 1\r\n2345    |"},
      {"dates at their columns",
       [](ReportWriter& w) {
         w.Text(1, "ON").Date(4, store::PackedDate::Pack(1998, 12, 31)).Text(16, "|");
         w.Date(1, store::PackedDate::Last()).Text(12, "|").EndLine();
       },
       "ON 12/31/1998  |\r\n11/08/2072 |\r\n"},
      {"a date that runs past column 160 goes on on the next line as text does",
       [&](ReportWriter& w) {
         w.Text(std::string(155, 'x')).Date(store::PackedDate::Pack(2030, 3, 1)).EndLine();
       },
       std::string(155, 'x') + "03/01\r\n/2030\r\n"},
      {"a title centred on 80 columns",
       [](ReportWriter& w) { w.Centred("MY PORTFOLIO").EndLine(); },
       std::string(33, ' ') + "MY PORTFOLIO\r\n"},
      {"dashes at a column", [](ReportWriter& w) { w.Repeat(4, '-', 3).Blanks(2).Text("|"); },
       "   ---  |"},
      {"the report file's empty pitch strings only end lines",
       [](ReportWriter& w) { w.CompressedPitch().EndLine().NormalPitch().EndLine(); }, "\r\n\r\n"},
      {"the report file's page eject is 80 underscores that take their columns",
       [](ReportWriter& w) { w.PageEject().Text(10, "NEXT"); },
       std::string(80, '_') + "\r\n         NEXT"},
  };
  for (const Case& c : cases) {
    fs::remove("OUT.RPT");
    ToReportFile();
    {
      ReportWriter w(*p);
      c.write(w);
      EXPECT_TRUE(w.Finish()) << c.what;
    }
    EXPECT_EQ(Text("OUT.RPT"), c.expected) << c.what;
    CloseReportChannel(p->report);
  }
}

// The print position belongs to the channel: the next report goes on where
// the last one left the line, and a report file is appended to.
TEST_F(ReportWriterTest, ReportsFollowEachOtherOnTheChannel) {
  testing_support::WriteBytes("OUT.RPT", {'o', 'l', 'd', '\r', '\n'});
  ToReportFile();
  // The separator is a line of its own even after a line left open.
  { ReportWriter(*p).Text("FIRST").PageEject(); }
  { ReportWriter(*p).NormalPitch().EndLine().Text(3, "SECOND").EndLine(); }
  EXPECT_EQ(Text("OUT.RPT"), "old\r\nFIRST\r\n" + std::string(80, '_') + "\r\n  SECOND\r\n");
}

TEST_F(ReportWriterTest, PageModelOnAPrinterAndOnAFile) {
  constexpr PageLayout kPages = {6, 6, 58, 58, PageBreak::kPitchEjectPage};
  ToPrinter((dir() / "LPT1.PRN").string());
  {
    ReportWriter w(*p);
    Pager pages(w, kPages, nullptr);
    EXPECT_TRUE(w.ToPrinter());
    w.NormalPitch().Text(3, "TITLE").EndLine();
    w.CompressedPitch().EndLine();
    pages.Count(53);
    EXPECT_TRUE(pages.Full());
    EXPECT_FALSE(pages.Full(-1));
    EXPECT_TRUE(pages.NextPage());
    EXPECT_EQ(pages.Lines(), 6);
    EXPECT_EQ(pages.Page(), 2);
    pages.NextPage();
  }
  EXPECT_EQ(Text("LPT1.PRN"),
            "\x12  TITLE\r\n\x0F\r\n"
            "\x12\r\n\x0C\r\n" +
                std::string(36, ' ') +
                "PAGE 2\r\n"
                "\x12\r\n\x0C\r\n" +
                std::string(36, ' ') + "PAGE 3\r\n");
  CloseReportChannel(p->report);

  UsePrinter(p->report, PrinterChoice::kDosFile);
  ToReportFile();
  {
    ReportWriter w(*p);
    Pager pages(w, kPages, [&] { w.Text("HEADINGS").EndLine(); });
    w.Text("BODY").EndLine();
    pages.Count(53);
    EXPECT_FALSE(pages.NextPage());  // the report file carries its headings once
    EXPECT_EQ(pages.Lines(), 6);
    EXPECT_EQ(pages.Page(), 2);
    w.Text("MORE").EndLine();
  }
  EXPECT_EQ(Text("OUT.RPT"), "BODY\r\nMORE\r\n");
}

// Each kind of page break as a printer receives it, with the headings after
// it and the title block of the first page.
TEST_F(ReportWriterTest, EveryPageBreakOnAPrinter) {
  struct Case {
    PageBreak kind;
    std::string expected;  // after the title block and first headings
  };
  const std::string pad(36, ' ');
  const Case cases[] = {
      {PageBreak::kPitchEjectPage, "\x12\r\n\x0C\r\n@PAGE 2\r\nHEAD\r\n"},
      {PageBreak::kLineEjectPage, "\r\n\x0C\r\n@PAGE 2\r\nHEAD\r\n"},
      {PageBreak::kEjectPitchPage, "\x0C\x12\r\n@PAGE 2\r\nHEAD\r\n"},
      {PageBreak::kLineEjectPitchOpenPage, "\r\n\x0C\x12\r\n  PAGE 2HEAD\r\n"},
      {PageBreak::kPitchEjectTitledPage,
       "\x12\r\n\x0C\r\n" + std::string(34, ' ') + "A TITLE   PAGE 2\r\nHEAD\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove(dir() / "LPT1.PRN");
    ToPrinter((dir() / "LPT1.PRN").string());
    {
      ReportWriter w(*p);
      Pager pages(w, {6, 6, 58, 58, c.kind}, [&] { w.Text("HEAD").EndLine(); });
      pages.Begin("A TITLE");
      pages.Count(52);
      pages.Fit();  // line 58: room still
      pages.Count();
      pages.Fit();  // line 59: the next page
      EXPECT_EQ(pages.Page(), 2) << int(c.kind);
    }
    std::string expected = c.expected;
    for (size_t at; (at = expected.find('@')) != std::string::npos;) expected.replace(at, 1, pad);
    EXPECT_EQ(Text("LPT1.PRN"),
              "\x12\r\n" + std::string(36, ' ') + "A TITLE\r\nHEAD\r\n" + expected)
        << int(c.kind);
    CloseReportChannel(p->report);
  }
}

TEST_F(ReportWriterTest, PrintScreenGoesToThePrinterInItsPlace) {
  ToPrinter((dir() / "LPT1.PRN").string());
  console::PrintAt(p->con, 2, 13, "SUMMARY");
  {
    ReportWriter w(*p);
    w.NormalPitch();
    w.PrintScreen(p->con.screen.image);
    w.PageEject();
  }
  const std::string out = Text("LPT1.PRN");
  ASSERT_EQ(out.size(), 1 + 25 * 82 + 1u);
  EXPECT_EQ(out.front(), '\x12');
  EXPECT_EQ(out.substr(1 + 82 + 12, 7), "SUMMARY");
  EXPECT_EQ(out.substr(1 + 80, 2), "\r\n");
  EXPECT_EQ(out.back(), '\x0C');
}

// A "|command" printer gets each report as one job: the command's input ends
// when the outermost writer finishes.
TEST_F(ReportWriterTest, ACommandPrinterTakesEachReportAsOneJob) {
  ToPrinter("|cat >> JOBS.TXT; echo end >> JOBS.TXT");
  {
    ReportWriter outer(*p);
    outer.Text("ONE").EndLine();
    {
      ReportWriter inner(*p);
      inner.Text("TWO").EndLine();
    }
    EXPECT_GT(p->report.channel.printer.pid, 0) << "the job ended with the inner writer";
  }
  EXPECT_EQ(p->report.channel.printer.pid, -1);
  { ReportWriter(*p).Text("THREE").EndLine(); }
  EXPECT_EQ(Text("JOBS.TXT"), "ONE\r\nTWO\r\nend\nTHREE\r\nend\n");
  EXPECT_TRUE(waits.empty());
}

TEST_F(ReportWriterTest, AFullReportFileEndsTheReport) {
  ToReportFile();
  const auto stock_file = FileBytes("TAVREL.DAT");
  Push({Char(' ')});
  {
    ReportWriter w(*p);
    w.Text("LOST").EndLine();
    host::FailOperation(1, ENOSPC);   // the next file operation: the append
    w.Text(std::string(ReportWriter::kFileFlushSize + 1, 'x'));  // more than waits in the channel
    EXPECT_TRUE(w.Failed());
    EXPECT_TRUE(w.ShouldStop());
    {
      ReportWriter inner(*p);  // joins the failed report
      EXPECT_TRUE(inner.Failed());
    }
    EXPECT_FALSE(w.Finish());
  }
  host::FailOperation(0);
  ExpectFailureShown("No space left on device");
  EXPECT_EQ(At(waits.back(), 8, 10, 51), "The report could not be written to the report file:");
  EXPECT_EQ(At(waits.back(), 9, 12, 7), "OUT.RPT");
  EXPECT_EQ(Text("OUT.RPT"), "");
  EXPECT_EQ(FileBytes("TAVREL.DAT"), stock_file);

  // The next report starts afresh on the same file.
  p->report.report_abort = false;
  { ReportWriter(*p).Text("NEXT").EndLine(); }
  EXPECT_EQ(Text("OUT.RPT"), "NEXT\r\n");
  EXPECT_EQ(waits.size(), 1u);
}

TEST_F(ReportWriterTest, APrinterThatFailsMidReportEndsIt) {
  struct Case {
    std::string setting;
    const char* reason;
  } cases[] = {
      {"|head -c 10", "The printer command stopped reading"},
      {"|cat >/dev/null; exit 4", "The printer command ended with status 4"},
      {"/dev/full", "No space left on device"},
      {(dir() / "nodir" / "LPT").string(), "No such file or directory"},
  };
  for (const Case& c : cases) {
    if (c.setting == "/dev/full" && !fs::exists("/dev/full")) continue;
    waits.clear();
    p->report.report_abort = false;
    ToPrinter(c.setting);
    Push({Char(' ')});
    int lines = 0;
    {
      ReportWriter w(*p);
      for (; lines < 20000 && !w.ShouldStop(); ++lines)
        w.Text(2, "A LINE OF THE REPORT").Number(40, "$$#,###,###.##", lines).EndLine();
      w.Finish();
      EXPECT_TRUE(w.Failed()) << c.setting;
      w.Text("NOTHING MORE").EndLine();
    }
    ASSERT_EQ(waits.size(), 1u) << c.setting;
    ExpectFailureShown(c.reason);
    EXPECT_EQ(At(waits.back(), 8, 10, 47), "The report could not be written to the printer:");
    EXPECT_TRUE(p->report.channel.pending.empty());
    EXPECT_EQ(p->report.channel.writers, 0);
    CloseReportChannel(p->report);
  }
}

// The viewer closes the channel to read a report file and opens it again:
// reports then go on to the file that was open, whatever the file-name
// entry has since left in the report file name.
TEST_F(ReportWriterTest, ChannelOpenedAgainAfterViewing) {
  std::string error;
  ASSERT_TRUE(OpenReportFileChannel(p->report, "MINE.RPT", error)) << error;
  p->report.report_file_name.clear();  // as a refused file name leaves it
  CloseReportChannel(p->report);
  ASSERT_TRUE(ReopenReportChannel(p->report, error)) << error;
  { ReportWriter(*p).Text("AFTER").EndLine(); }
  EXPECT_EQ(Text("MINE.RPT"), "AFTER\r\n");
  EXPECT_FALSE(fs::exists("REPORT.RPT"));

  CloseReportChannel(p->report);
  fs::remove("MINE.RPT");
  fs::create_directory("MINE.RPT");  // cannot be opened again
  EXPECT_FALSE(ReopenReportChannel(p->report, error));
  EXPECT_FALSE(p->report.report_file_open);  // the next report opens REPORT.RPT
  EXPECT_EQ(p->report.channel.state, ChannelState::kNone);

  ToPrinter((dir() / "LPT1.PRN").string());
  CloseReportChannel(p->report);
  ASSERT_TRUE(ReopenReportChannel(p->report, error));
  EXPECT_EQ(p->report.channel.state, ChannelState::kPrinter);
}

TEST_F(ReportWriterTest, NoPrinterAnywhere) {
  if (fs::exists("/dev/lp0")) GTEST_SKIP() << "this machine has a parallel port";
  UsePrinter(p->report, PrinterChoice::kHp);
  OpenPrinterChannel(p->report);
  Push({Char(' ')});
  ReportWriter w(*p);  // fails at once: nothing to connect to
  EXPECT_TRUE(w.Failed());
  ExpectFailureShown("No printer is set up");
}

}  // namespace
}  // namespace reports
