#pragma once
// The program's typed messages: what the follower and the MP3 threads hand to the windows that
// listen (karaoke windows, note strips, the main window's MP3 progress), delivered on the GUI
// thread in the order they were sent.
#include <QObject>

namespace sv {

class TMessageBus : public QObject {
  Q_OBJECT

 signals:
  void lyricIndex(int position);    // 1-based position of a syllable in the karaoke list
  void midiChord(int index);        // a chord of the MIDI song
  void beat();                      // a beat of the MIDI song (note strips)
  void mp3PositionMs(float ms);     // the MP3 playing position
  void mp3Chord(int index);         // a chord of the MP3 tag
  void resetKaraoke();              // the karaoke display starts again (seek back, end)
};

// The one bus of the program (created on first use, lives as long as the process).
TMessageBus& MessageBus();

}  // namespace sv
