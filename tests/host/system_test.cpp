/*
 * Checks how the NO_COLOR and TAVREL_TODAY environment variables are read and which values are
 * refused. Environment variables belong to the whole process, so the tests that set them keep the
 * old value and put it back, or unset the variable, at their end. They use EXPECT rather than
 * ASSERT, so a failed check still reaches that last step.
 */
#include "host/system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace host {
namespace {

// NO_COLOR counts when it is set and not empty.
TEST(NoColour, SetAndNotEmpty) {
  const char* before = std::getenv("NO_COLOR");
  // Copied at once, because the pointer from getenv may no longer hold the old value after setenv
  // or unsetenv.
  const std::string kept = before ? before : "";
  unsetenv("NO_COLOR");
  EXPECT_FALSE(NoColourRequested());
  setenv("NO_COLOR", "", 1);
  EXPECT_FALSE(NoColourRequested());
  for (const char* value : {"1", "0", "yes", " "}) {
    setenv("NO_COLOR", value, 1);
    EXPECT_TRUE(NoColourRequested()) << "NO_COLOR=\"" << value << "\"";
  }
  if (before) {
    setenv("NO_COLOR", kept.c_str(), 1);
  } else {
    unsetenv("NO_COLOR");
  }
}

// Both forms come out month first: 2025-06-15 gives 06-15-2025. The year 2000 has a February 29
// because it divides by 400, while 1900 does not.
TEST(TodaySetting, TheTwoFormsOfARealDay) {
  struct Case {
    const char* value;
    const char* today;  // nullptr: refused
  } cases[] = {
      {"06-15-2025", "06-15-2025"}, {"2025-06-15", "06-15-2025"}, {"02-29-2024", "02-29-2024"},
      {"2000-02-29", "02-29-2000"}, {"12-31-2072", "12-31-2072"}, {"01-01-1899", "01-01-1899"},
      {"02-29-2025", nullptr},  // not a leap year
      {"1900-02-29", nullptr},      {"04-31-2025", nullptr},      {"13-01-2025", nullptr},
      {"00-10-2025", nullptr},      {"2025-06-00", nullptr},      {"06/15/2025", nullptr},
      {"6-15-2025", nullptr},       {"2025-6-15", nullptr},       {"06-15-25", nullptr},
      {"15-06-2025x", nullptr},     {"0a-15-2025", nullptr},      {"+6-15-2025", nullptr},
      {"06-15-0000", nullptr},      {"today", nullptr},
  };
  for (const Case& c : cases) {
    std::string today = "unchanged";
    EXPECT_EQ(ReadTodaySetting(c.value, today), c.today != nullptr) << c.value;
    if (c.today) {
      EXPECT_EQ(today, c.today) << c.value;
    }
  }
}

TEST(TodaySetting, ABadValueIsNamedAndAGoodOneUsed) {
  const char* before = std::getenv("TAVREL_TODAY");
  const std::string kept = before ? before : "";
  setenv("TAVREL_TODAY", "2025-06-15", 1);
  EXPECT_EQ(TodaySettingError(), "");
  EXPECT_EQ(TodayText(), "06-15-2025");
  setenv("TAVREL_TODAY", "2025-02-30", 1);
  EXPECT_NE(TodaySettingError().find("TAVREL_TODAY=2025-02-30"), std::string::npos);
  setenv("TAVREL_TODAY", "", 1);
  EXPECT_EQ(TodaySettingError(), "");  // empty: the system's date
  // The system's date changes from day to day, so only the length of MM-DD-YYYY can be checked.
  EXPECT_EQ(TodayText().size(), 10u);
  if (before) {
    setenv("TAVREL_TODAY", kept.c_str(), 1);
  } else {
    unsetenv("TAVREL_TODAY");
  }
}

}  // namespace
}  // namespace host
