// Menu choices 3 and 4 through the viewer's whole flow: the names it
// refuses and its messages, a report file read while the report channel is
// closed and opened again, and the manual found in the current directory or
// beside the program.
#include "shell/view_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/system.h"
#include "dialogs/report_output.h"
#include "support/program_fixture.h"

namespace shell {
namespace {

using testing_support::Char;
using testing_support::kKeyEnd;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::ProgramTest;

void WriteText(const std::string& name, const std::string& text) {
  testing_support::WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "LINE " + std::to_string(i) + "\r\n";
  return text;
}

class ViewFileTest : public ProgramTest {
 protected:
  // Whether some key wait showed text on a row.
  bool Shown(int row, const std::string& text) const {
    for (const host::ScreenImage& image : waits)
      if (Row(image, row).find(text) != std::string::npos) return true;
    return false;
  }
  void Fresh() {
    TearDown();
    SetUp();
    waits.clear();
    fake.keys.clear();
  }
};

TEST_F(ViewFileTest, RefusedNamesShowTheirMessageAndTheAdvisoryAgain) {
  struct Case {
    bool documentation;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {false, "NOTES.TXT", "The File Extension Must Be .RPT"},
      {false, "*.RPT", "Unacceptable File Specification"},
      {false, "A+B.RPT", "Unacceptable File Specification"},
      {false, "NONE.RPT", "That File Does Not Exist!"},
      {false, "SUB", "That File Does Not Exist!"},  // a directory named SUB.RPT
      {true, "REPORT.DOC", "You can only read TAVREL.DOC!"},
      {true, "NODIR\\TAVREL.DOC", "Unacceptable File Specification"},  // no such directory
      {true, "SUB.RPT\\TAVREL.DOC", "That File Does Not Exist!"},      // no fallback elsewhere
  };
  for (const Case& c : cases) {
    Fresh();
    std::filesystem::create_directory("SUB.RPT");
    p->report.report_file_name = "KEPT.RPT";
    if (c.documentation) {
      // The field offers TAVREL.DOC; the typed name replaces it.
      for (int i = 0; i < 10; ++i) Push({testing_support::kKeyDel});
    } else {
      for (int i = 0; i < 8; ++i) Push({testing_support::kKeyDel});
    }
    Type(c.typed);
    Push({kKeyEnter, Char(' '), kKeyEsc});
    ViewFile(*p, c.documentation);
    EXPECT_TRUE(Shown(6, c.message)) << c.typed;
    // The advisory again after the message, then ESCAPE.
    ASSERT_FALSE(waits.empty());
    EXPECT_NE(
        Row(waits.back(), 2)
            .find(c.documentation ? "[DOCUMENTATION VIEWING ADVISORY]" : "[FILE VIEWING ADVISORY]"),
        std::string::npos)
        << c.typed;
    EXPECT_EQ(p->report.report_file_name, "KEPT.RPT") << c.typed;
    EXPECT_FALSE(p->report.documentation_mode);
    EXPECT_EQ(fake.starved_waits, 0) << c.typed;
  }
}

TEST_F(ViewFileTest, AnEmptyReportFileLeavesTheReportChannelOpen) {
  std::string error;
  ASSERT_TRUE(reports::OpenReportFileChannel(p->report, "REPORT.RPT", error)) << error;
  p->report.report_file_name = "REPORT.RPT";
  WriteText("EMPTY.RPT", "");
  for (int i = 0; i < 10; ++i) Push({testing_support::kKeyDel});
  Type("EMPTY.RPT");
  Push({kKeyEnter, Char(' '), kKeyEsc});
  ViewFile(*p, false);
  EXPECT_TRUE(Shown(6, "That File Is Empty!"));
  EXPECT_TRUE(Shown(19, "EMPTY.RPT"));  // the list of report files
  EXPECT_EQ(p->report.channel.state, reports::ChannelState::kReportFile);
  EXPECT_TRUE(p->report.report_file_open);
  EXPECT_TRUE(p->report.channel.file.IsOpen());
  EXPECT_EQ(p->report.report_file_name, "REPORT.RPT");
  // The channel writes where it wrote before.
  p->report.channel.pending = "MORE\r\n";
  ASSERT_TRUE(reports::FlushReportChannel(p->report, error)) << error;
  EXPECT_EQ(testing_support::ReadBytes("REPORT.RPT").size(), 6u);
}

TEST_F(ViewFileTest, AReportFileIsReadToItsEnd) {
  WriteText("R.RPT", Lines(30));
  Push({kKeyEnter, kKeyEnd, kKeyEsc});  // the only report file is offered
  ViewFile(*p, false);
  ASSERT_GE(waits.size(), 3u);
  const host::ScreenImage& end = waits[waits.size() - 1];
  EXPECT_EQ(Row(end, 2), "LINE 8");
  EXPECT_EQ(Row(end, 25), "");  // line 31, the empty one after the last line end
  EXPECT_EQ(Row(end, 24), "LINE 30");
  EXPECT_NE(Row(end, 1).find("  8 31"), std::string::npos) << Row(end, 1);
  EXPECT_EQ(p->report.report_file_name, "");
  EXPECT_EQ(p->report.channel.state, reports::ChannelState::kNone);
}

TEST_F(ViewFileTest, TheManualComesFromBesideTheProgramUnlessTheDirectoryHasOne) {
  const std::string installed = host::ProgramDirectory() + "/TAVREL.DOC";
  ASSERT_TRUE(host::IsRegularFile(installed)) << "the build puts the manual at " << installed;
  Push({kKeyEnter, kKeyEsc});
  ViewFile(*p, true);
  EXPECT_TRUE(Shown(5, "USER'S MANUAL"));
  EXPECT_EQ(fake.starved_waits, 0);

  // A copy in the current directory wins.
  Fresh();
  WriteText("TAVREL.DOC", "OUR OWN NOTES\r\n");
  Push({kKeyEnter, kKeyEsc});
  ViewFile(*p, true);
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(Row(waits.back(), 2), "OUR OWN NOTES");
  EXPECT_FALSE(Shown(5, "USER'S MANUAL"));
  // Named last time, offered next time.
  EXPECT_NE(p->report.documentation_file_spec.find("TAVREL.DOC"), std::string::npos);
}

TEST(ManualTest, PlainTextCrLfAndAtMostEightyColumns) {
  std::ifstream in(host::ProgramDirectory() + "/TAVREL.DOC", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  size_t line_start = 0, line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "line " << line << " ends without CR LF";
      EXPECT_LE(i - 1 - line_start, 80u) << "line " << line << " is too wide";
      line_start = i + 1;
      ++line;
    } else if (ch != '\r') {
      ASSERT_TRUE(ch >= 32 && ch < 127) << "line " << line << " holds byte " << int(ch);
    }
  }
  EXPECT_EQ(line_start, text.size()) << "the last line has no line end";
  // It answers the title screen's pointer to conversion instructions.
  EXPECT_NE(text.find("has no\r\nolder data format to convert from"), std::string::npos);
}

}  // namespace
}  // namespace shell
