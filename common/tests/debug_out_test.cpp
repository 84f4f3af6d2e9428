/*
 * Checks, through DebugCapture, which debug texts come out as lines and where they go when
 * captures are nested.
 */
#include <gtest/gtest.h>

#include "common/debug_out.h"

namespace sv {

TEST(DebugOut, EmptyTextWritesNothingAndFormatsAreLines) {
  DebugCapture capture;
  DebugOut("");
  DebugOutFmt("%s", "");
  DebugOut("Midi read x.mid");
  DebugOutFmt("There are %d events in wrong positions in track %d!", 3, 2);
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0], "Midi read x.mid");
  EXPECT_EQ(capture.Last(), "There are 3 events in wrong positions in track 2!");
}

TEST(DebugOut, NestedCapturesRestoreTheOuterSink) {
  DebugCapture outer;
  {
    DebugCapture inner;
    DebugOut("inner");
    EXPECT_TRUE(inner.Contains("inner"));
  }
  DebugOut("outer");
  // Comparing the whole list also proves that "inner" did not reach the outer capture.
  EXPECT_EQ(outer.Lines(), std::vector<std::string>{"outer"});
}

}  // namespace sv
