// Every effects test starts from the effect objects as at program start, whatever the tests before
// it set.
#include "common/testsupport/test_support.h"
#include "synth/effects/effect_buses.h"

namespace sv {
namespace {

const bool kCleanEffects = test::ResetBeforeEachTest(ResetEffectsForTesting);

}  // namespace
}  // namespace sv
