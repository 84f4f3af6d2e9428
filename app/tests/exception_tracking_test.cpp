// The stack recorded at the throw travels with the exception.
#include "app/exception_tracking.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Its unnamed namespace is part of the class name expected below.
struct TTestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

// Exported (the tests are linked to export their functions), so the frames can name them.
__attribute__((noinline)) void ThrowingFunctionOfTheTest() { throw TTestError("thrown here"); }
// The throw happens inside the standard library, one call deeper than this function. noinline
// keeps this function as a frame of its own on the stack.
__attribute__((noinline)) int CallerOfTheRuntimeThrow(const std::vector<int>& v) { return v.at(5); }

namespace sv {
namespace {

// Gives null when f throws nothing; a null exception has no stack, so the tests that expect one
// then fail.
template <class F>
std::exception_ptr Caught(F&& f) {
  try {
    f();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// Tracking is switched on and off around each test. One test stops it itself, so TearDown then
// stops it a second time.
struct ExceptionTracking : ::testing::Test {
  void SetUp() override { StartExceptionTracking(); }
  void TearDown() override { StopExceptionTracking(); }
};

TEST_F(ExceptionTracking, TheStackNamesTheThrowingFunction) {
  const std::exception_ptr e = Caught(ThrowingFunctionOfTheTest);
  const auto stack = RecordedStack(e);
  ASSERT_FALSE(stack.empty());
  EXPECT_NE(FormatStackFrame(ExceptionAddress(stack)).find("ThrowingFunctionOfTheTest()"), std::string::npos)
      << FormatStackFrame(ExceptionAddress(stack));
  EXPECT_EQ(ExceptionClassName(e), "(anonymous namespace)::TTestError");
}

TEST_F(ExceptionTracking, TheAddressIsTheFirstFrameOutsideTheRuntime) {
  const std::exception_ptr e = Caught([] { CallerOfTheRuntimeThrow({1, 2}); });
  const auto stack = RecordedStack(e);
  ASSERT_FALSE(stack.empty());
  // The recorded stack begins in the runtime; ExceptionAddress has to step over such frames to
  // reach the caller.
  EXPECT_NE(FormatStackFrame(stack.front()).find("libstdc++"), std::string::npos) << FormatStackFrame(stack.front());
  std::string frames;
  for (void* frame : stack) frames += FormatStackFrame(frame) + "\n";
  EXPECT_NE(FormatStackFrame(ExceptionAddress(stack)).find("CallerOfTheRuntimeThrow"), std::string::npos) << frames;
  EXPECT_EQ(ExceptionClassName(e), "std::out_of_range");
}

TEST_F(ExceptionTracking, OnlyThrownExceptionsHaveAStack) {
  // make_exception_ptr builds the exception without a throw, so there is no moment at which a
  // stack could be recorded.
  EXPECT_TRUE(RecordedStack(std::make_exception_ptr(std::runtime_error("made"))).empty());
  EXPECT_TRUE(RecordedStack(nullptr).empty());
  EXPECT_EQ(ExceptionAddress({}), nullptr);
  StopExceptionTracking();
  EXPECT_TRUE(RecordedStack(Caught(ThrowingFunctionOfTheTest)).empty());
}

TEST_F(ExceptionTracking, TheStackGoesToAnotherThreadWithTheException) {
  std::exception_ptr e;
  // join comes before e is read, so the thread has ended when its stack is looked up from here.
  std::thread([&] { e = Caught(ThrowingFunctionOfTheTest); }).join();
  EXPECT_FALSE(RecordedStack(e).empty());
  // An int has no class name to report.
  EXPECT_EQ(ExceptionClassName(Caught([] { throw 42; })), "unknown");
}

}  // namespace
}  // namespace sv
