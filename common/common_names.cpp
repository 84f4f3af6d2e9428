/*
 * Holds the constant name tables that turn MIDI numbers and the UI language index into text, and
 * one lookup for drum sets. Apart from the drum sets, the position in the table is the number
 * itself, so entries must not be reordered, inserted or removed without changing what the others
 * stand for. Drum sets carry their program number with them, and PercussionSetName searches for
 * it. The header must stay included here: its extern declarations give these const arrays external
 * linkage, and without them each would be private to this translation unit and other users would
 * fail to link.
 */
#include "common/common_names.h"

namespace sv {

// Indexed by the zero-based program number, as a MIDI Program Change carries it; lists that count
// from 1 are one higher, so their program 1 is entry 0 here. The entries form families of eight,
// with program / 8 as the family: 56 / 8 is 7, the brass group that runs from Trumpet at 56 to
// SynthBrass 2 at 63. A comma lost between two literals would join them into one name, shift every
// later entry down by one and leave a null pointer in the last slot, all without a compile error.
const std::array<const char*, 128> GMProgNames = {
    "Acoustic Grand",  // 0
    "Bright Acoustic",  // 1
    "Electric Grand",  // 2
    "Honky-Tonk",  // 3
    "Electric Piano 1",  // 4
    "Electric Piano 2",  // 5
    "Harpsichord",  // 6
    "Clavinet",  // 7
    "Celesta",  // 8
    "Glockenspiel",  // 9
    "Music Box",  // 10
    "Vibraphone",  // 11
    "Marimba",  // 12
    "Xylophone",  // 13
    "Tubular Bells",  // 14
    "Dulcimer",  // 15
    "Drawbar Organ",  // 16
    "Percussive Organ",  // 17
    "Rock Organ",  // 18
    "Church Organ",  // 19
    "Reed Organ",  // 20
    "Accordion",  // 21
    "Harmonica",  // 22
    "Tango Accordion",  // 23
    "Nylon String Guitar",  // 24
    "Steel String Guitar",  // 25
    "Electric Jazz Guitar",  // 26
    "Electric Clean Guitar",  // 27
    "Electric Muted Guitar",  // 28
    "Overdriven Guitar",  // 29
    "Distortion Guitar",  // 30
    "Guitar Harmonics",  // 31
    "Acoustic Bass",  // 32
    "Electric Bass(finger)",  // 33
    "Electric Bass(pick)",  // 34
    "Fretless Bass",  // 35
    "Slap Bass 1",  // 36
    "Slap Bass 2",  // 37
    "Synth Bass 1",  // 38
    "Synth Bass 2",  // 39
    "Violin",  // 40
    "Viola",  // 41
    "Cello",  // 42
    "Contrabass",  // 43
    "Tremolo Strings",  // 44
    "Pizzicato Strings",  // 45
    "Orchestral Harp",  // 46
    "Timpani",  // 47
    "String Ensemble 1",  // 48
    "String Ensemble 2",  // 49
    "SynthStrings 1",  // 50
    "SynthStrings 2",  // 51
    "Choir Aahs",  // 52
    "Voice Oohs",  // 53
    "Synth Voice",  // 54
    "Orchestra Hit",  // 55
    "Trumpet",  // 56
    "Trombone",  // 57
    "Tuba",  // 58
    "Muted Trumpet",  // 59
    "French Horn",  // 60
    "Brass Section",  // 61
    "SynthBrass 1",  // 62
    "SynthBrass 2",  // 63
    "Soprano Sax",  // 64
    "Alto Sax",  // 65
    "Tenor Sax",  // 66
    "Baritone Sax",  // 67
    "Oboe",  // 68
    "English Horn",  // 69
    "Bassoon",  // 70
    "Clarinet",  // 71
    "Piccolo",  // 72
    "Flute",  // 73
    "Recorder",  // 74
    "Pan Flute",  // 75
    "Blown Bottle",  // 76
    "Skakuhachi",  // 77
    "Whistle",  // 78
    "Ocarina",  // 79
    "Lead 1 (square)",  // 80
    "Lead 2 (sawtooth)",  // 81
    "Lead 3 (calliope)",  // 82
    "Lead 4 (chiff)",  // 83
    "Lead 5 (charang)",  // 84
    "Lead 6 (voice)",  // 85
    "Lead 7 (fifths)",  // 86
    "Lead 8 (bass+lead)",  // 87
    "Pad 1 (new age)",  // 88
    "Pad 2 (warm)",  // 89
    "Pad 3 (polysynth)",  // 90
    "Pad 4 (choir)",  // 91
    "Pad 5 (bowed)",  // 92
    "Pad 6 (metallic)",  // 93
    "Pad 7 (halo)",  // 94
    "Pad 8 (sweep)",  // 95
    "FX 1 (rain)",  // 96
    "FX 2 (soundtrack)",  // 97
    "FX 3 (crystal)",  // 98
    "FX 4 (atmosphere)",  // 99
    "FX 5 (brightness)",  // 100
    "FX 6 (goblins)",  // 101
    "FX 7 (echoes)",  // 102
    "FX 8 (sci-fi)",  // 103
    "Sitar",  // 104
    "Banjo",  // 105
    "Shamisen",  // 106
    "Koto",  // 107
    "Kalimba",  // 108
    "Bagpipe",  // 109
    "Fiddle",  // 110
    "Shanai",  // 111
    "Tinkle Bell",  // 112
    "Agogo",  // 113
    "Steel Drums",  // 114
    "Woodblock",  // 115
    "Taiko Drum",  // 116
    "Melodic Tom",  // 117
    "Synth Drum",  // 118
    "Reverse Cymbal",  // 119
    "Guitar Fret Noise",  // 120
    "Breath Noise",  // 121
    "Seashore",  // 122
    "Bird Tweet",  // 123
    "Telephone Ring",  // 124
    "Helicopter",  // 125
    "Applause",  // 126
    "Gunshot",  // 127
};

// Indexed by controller number; the comment on a row gives the number of its first entry.
// Controllers 0 to 31 have their fine counterpart 32 places higher: Volume (c) is 7 and Volume (f)
// is 39. Where the coarse slot is "Undefined" the fine one is named after its number, so 3 pairs
// with "Control #3 (f)" at 35. In the parameter number pairs from 98 to 101 the fine half comes
// first instead. "Undefined" occurs many times, so a name cannot be turned back into a number by
// searching this table.
const std::array<const char*, 128> CCNames = {
    "Bank Select (c)", "Mod Wheel (c)", "Breath control (c)", "Undefined",               // 0
    "Foot Pedal (c)", "Portamento Time (c)", "Data Entry (c)", "Volume (c)",              // 4
    "Balance (c)", "Undefined", "Pan position (c)", "Expression (c)",                     // 8
    "Effect #1 (c)", "Effect #2 (c)", "Undefined", "Undefined",                           // 12
    "General Slider 1", "General Slider 2", "General Slider 3", "General Slider 4",       // 16
    "Undefined", "Undefined", "Undefined", "Undefined",                                   // 20
    "Undefined", "Undefined", "Undefined", "Undefined",                                   // 24
    "Undefined", "Undefined", "Undefined", "Undefined",                                   // 28
    "Bank Select (f)", "Mod Wheel (f)", "Breath control (f)", "Control #3 (f)",           // 32
    "Foot Pedal (f)", "Portamento Time (f)", "Data Entry (f)", "Volume (f)",              // 36
    "Balance (f)", "Control #9 (f)", "Pan position (f)", "Expression (f)",                // 40
    "Effect #1 (f)", "Effect #2 (f)", "Control #14 (f)", "Control #15 (f)",               // 44
    "General Slider 1 (f)", "General Slider 2 (f)", "General Slider 3 (f)",               // 48
    "General Slider 4 (f)",
    "Control #20 (f)", "Control #21 (f)", "Control #22 (f)", "Control #23 (f)",           // 52
    "Control #24 (f)", "Control #25 (f)", "Control #26 (f)", "Control #27 (f)",           // 56
    "Control #28 (f)", "Control #29 (f)", "Control #30 (f)", "Control #31 (f)",           // 60
    "Hold Pedal", "Portamento", "Sustenuto Pedal", "Soft Pedal",                          // 64
    "Legato Pedal", "Hold 2 Pedal", "Sound Variation", "Sound Timbre",                    // 68
    "Sound Release Time", "Sound Attack Time", "Sound Brightness", "Sound Control 6",     // 72
    "Sound Control 7", "Sound Control 8", "Sound Control 9", "Sound Control 10",           // 76
    "General Button 1", "General Button 2", "General Button 3", "General Button 4",       // 80
    "Portamento Control", "Undefined", "Undefined", "Undefined",                          // 84
    "High Res Vel Prefix", "Undefined", "Undefined", "Reverb Level",                      // 88
    "Tremolo Level", "Chorus Level", "Celeste Level", "Phaser Level",                     // 92
    "Data Button incr", "Data Button decr", "NRP (f)", "NRP (c)",                         // 96
    "RP (f)", "RP (c)", "Undefined", "Undefined",                                         // 100
    "Undefined", "Undefined", "Undefined", "Undefined",                                   // 104
    "Undefined", "Undefined", "Undefined", "Undefined",                                   // 108
    "Undefined", "Undefined", "Undefined", "Undefined",                                   // 112
    "Undefined", "Undefined", "Undefined", "Undefined",                                   // 116
    "All Sound Off", "Controllers Off", "Local Keyboard", "All Notes Off",                // 120
    "Omni Mode Off", "Omni Mode On", "Mono Operation", "Poly Operation",                  // 124
};

// A MIDI note number gives its index as note % 12: note 61 gives 1, "C#". Black keys are spelled
// as sharps only, so a flat such as Db appears as its sharp equivalent.
const std::array<const char*, 12> NoteNames = {"C", "C#", "D", "D#", "E", "F",
                                               "F#", "G", "G#", "A", "A#", "B"};
// Runs parallel to NoteNames, so the same pitch class works for either: index 9 is "A" there and
// "La" here.
const std::array<const char*, 12> SolfegeNames = {"Do", "Do#", "Re", "Re#", "Mi", "Fa",
                                                  "Fa#", "Sol", "Sol#", "La", "La#", "Si"};

// The program numbers have gaps, so each entry stores its own instead of relying on its position:
// entry 2 is program 7. Each number should occur once, since the lookup stops at the first match;
// the ascending order is not needed by it. The array size is part of the type declared in the
// header, so adding a set means changing 23 in both places. The doubled braces are for std::array
// and the plain array inside it.
const std::array<TPercussion, 23> PercussionSets = {{
    {0, "Standard 1"}, {1, "Standard 2"}, {7, "Room 1"}, {8, "Room 2"}, {9, "Hip Hop"},
    {10, "Jungle"}, {16, "Power"}, {24, "Electronic"}, {25, "TR-800"}, {26, "Dance"},
    {28, "TR-606"}, {29, "TR-707"}, {30, "TR-909"}, {32, "Jazz"}, {40, "Brush 1"},
    {41, "Brush 2"}, {48, "Orchestra"}, {49, "Ethnic"}, {50, "Kick + Snare"}, {52, "Asian"},
    {56, "Sound FX"}, {57, "Rythm FX"}, {127, "CM 64/32"},
}};

// Shares its index with LanguageLocaleNames: 3 is "GER" here and "de" there. A new language has to
// go into both arrays at the same position.
const std::array<const char*, 5> LanguageCodes = {"ENG", "ITA", "ESP", "GER", "FRE"};
// Kept as its own table because the two-letter names cannot be cut from the codes: "GER" goes with
// "de" and "ESP" with "es".
const std::array<const char*, 5> LanguageLocaleNames = {"en", "it", "es", "de", "fr"};

// Takes any int, since the number is compared and not used as an index: 25 gives "TR-800", while
// 2, -1 and 200 all give the fallback text. There is no fall back to a neighbouring set.
std::string PercussionSetName(int program) {
  for (const TPercussion& p : PercussionSets)
    if (p.ix == program) return p.name;
  return "Unk perc set";
}

}  // namespace sv
