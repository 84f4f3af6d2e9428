#pragma once
// Packed sample data: WavPack 4 blocks (mono, 16 bits) whose block id is "vx01" in place of the
// codec's own. The library only ever sees blocks that carried "vx01", presented with its own id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sv {

// Checks the blocks at the start of stored data and copies them with the codec's id in place
// of "vx01". Walking stops at the first block without "vx01" or one that does not fit; false
// when the first block is not usable. blockFrames: the frames the blocks declare.
bool PreparePackedBlocks(const uint8_t* data, size_t size, std::vector<uint8_t>& blocks, uint64_t& blockFrames);

// Decodes prepared blocks into target (at most targetFrames frames; the rest is left as it is).
// Answers the sample count that the first block announces, 0 when the data cannot be opened or
// is not a mono 16-bit stream ("decompression failed: " and the reason in the debug output).
uint32_t DecodePackedSample(const std::vector<uint8_t>& blocks, int16_t* target, uint32_t targetFrames);

// Encodes mono 16-bit frames as packed sample data ("vx01" blocks); false on an encoder error.
bool EncodePackedSample(const int16_t* frames, uint32_t count, uint32_t sampleRate, std::string& out);

// The codec's own block id and the packed form's.
constexpr char kWavPackBlockId[4] = {'w', 'v', 'p', 'k'};
constexpr char kPackedBlockId[4] = {'v', 'x', '0', '1'};

}  // namespace sv
