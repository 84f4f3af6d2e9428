// Every engine test starts from a clean engine: the program-wide objects (workers, controllers,
// the channel tables the mixer reads, the mixer, the effects, the plug-in lists) as at program
// start, whatever the tests before it left in them.
#include "common/testsupport/test_support.h"
#include "song/channel_tables.h"
#include "synth/effects/effect_buses.h"
#include "synth/mixer.h"
#include "synth/tests/voice_fixture.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace {

void ResetProgramWideEngine() {
  SampleRate = 44100;
  NumWorkers = 1;
  FixActiveWorkers(0);
  VoiceCount = 0;
  // The ramps as constructed: a controller reset leaves a ramp's step counters as they were.
  ChnlVolumeRamp.fill({});
  ChnlExpressionRamp.fill({});
  ChnlPressureRamp.fill({});
  ChnlPanRamp.fill({});
  test::ResetEngine();
  ClearNoteRowMix(true, true);
  for (int bus = kMasterBus; bus < kMidiChannels; ++bus) ChnlVSTEffects(bus).Clear();
  ResetMixerForTesting();
  ResetEffectsForTesting();
}

const bool kCleanEngine = test::ResetBeforeEachTest(ResetProgramWideEngine);

}  // namespace
}  // namespace sv
