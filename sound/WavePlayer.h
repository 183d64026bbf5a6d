#pragma once

#include <QString>
#include <memory>

struct Mix_Chunk;

namespace pinxel {

class AudioOutput;

// One wave clip held in memory and played on a mixer channel of its own.
//  - Load reads the whole file; playing never touches the file again.
//  - Start plays the clip from its beginning in the background; while the clip is still
//    sounding it does nothing (the clip is not restarted).
//  - Stop ends the sound at once; on an idle player it does nothing.
//  - At the end of the clip the player is idle again by itself.
//  - Any number of players sound at once; the mixer adds them up.
// A player that has no clip (never loaded, or the load failed) is simply silent.
// User-interface thread only.
class WavePlayer {
public:
  WavePlayer();
  ~WavePlayer();
  WavePlayer(const WavePlayer&) = delete;
  WavePlayer& operator=(const WavePlayer&) = delete;

  // Throws std::runtime_error naming the file when it is missing, unreadable, empty or
  // not a RIFF WAVE clip. A failed load leaves the player without a clip.
  void Load(const QString& path);
  void Start();
  void Stop();
  bool IsPlaying() const;
  bool IsLoaded() const { return m_chunk != nullptr; }
  QString FileName() const { return m_fileName; }

private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };

  std::shared_ptr<AudioOutput> m_output;
  int m_channel = -1;
  std::unique_ptr<Mix_Chunk, ChunkDeleter> m_chunk;
  QString m_fileName;
};

}  // namespace pinxel
