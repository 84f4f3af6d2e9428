#pragma once
// The pdta tables rebuilt from the model, shared by the SF2 writer and the packer.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "soundfont/sf2_file_format.h"
#include "soundfont/sf2_riff.h"

namespace sv::sf2 {

struct PdtaTables {
  std::string phdr, pbag, pmod, pgen, inst, ibag, imod, igen;
};

// Result codes of the writer: 5 the preset tables or 10 the instrument tables cannot be built.
constexpr int kPresetTablesFailed = 5, kInstrumentTablesFailed = 10;

// Numbers instruments and samples (Indx := position) and builds the tables; 0 on success.
int BuildPdtaTables(TSf2Riff& sf, PdtaTables& out);

// Generator count of an instrument (also stored as each zone's numGens).
uint32_t GetNumIGENS(RInstData& inst);

// A RIFF chunk: id, 32-bit size, bytes (padded to an even size).
void AppendChunk(std::string& out, uint32_t id, const std::string& body);
// An INFO string as written: one zero byte, a second one when the length is then odd.
void AppendInfoString(std::string& out, uint32_t id, const std::string& utf8);
// The pdta list of the given form: the tables in the standard order, then the sample headers.
std::string PdtaList(const FormTags& tags, const PdtaTables& t, const std::string& shdr);

}  // namespace sv::sf2
