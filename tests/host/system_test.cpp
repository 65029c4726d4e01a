#include "host/system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace host {
namespace {

// NO_COLOR counts when it is set and not empty.
TEST(NoColour, SetAndNotEmpty) {
  const char* before = std::getenv("NO_COLOR");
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

}  // namespace
}  // namespace host
