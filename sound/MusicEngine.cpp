#include "sound/MusicEngine.h"

#include "sound/AudioOutput.h"

#include <QFile>
#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <algorithm>

namespace {

// The synthesizer's gain at full music volume. Measured with the General MIDI soundfont
// and the bundled songs: about -32 dB RMS (peaks near -13 dB), some 12 dB below the
// spoken colour names, so a name is always heard clearly over the music.
constexpr float FullVolumeGain = 0.4f;
constexpr int DefaultChannelVolume = 100;

void SilenceFluidLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A song whose instruments the soundfont lacks only warns; there is no one to tell.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  });
}

}  // namespace

MusicEngine::MusicEngine(std::shared_ptr<AudioOutput> output, EndHandler onEnd)
    : output_(std::move(output)), onEnd_(std::move(onEnd)) {
  SilenceFluidLog();
  std::fill(std::begin(songChannelVolume_), std::end(songChannelVolume_), DefaultChannelVolume);
  settings_ = new_fluid_settings();
  if (settings_) {
    fluid_settings_setnum(settings_, "synth.sample-rate", output_->Frequency());
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
    // Only the instruments a song picks are read from the soundfont (a song uses a handful
    // of its hundreds), and dropped again when no channel plays them any more.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    // Half the default voices, and half their memory: the busiest shipped song sounds 111
    // voices at once (the decaying notes included); what a song asks beyond this, the synth
    // takes from its quietest notes.
    fluid_settings_setint(settings_, "synth.polyphony", 128);
    synth_ = new_fluid_synth(settings_);
  }
  if (synth_) fluid_synth_set_gain(synth_, FullVolumeGain);
  if (synth_ && output_->IsAvailable()) {
    Mix_HookMusic(&MusicEngine::Render, this);
    hooked_ = true;
  }
}

MusicEngine::~MusicEngine() {
  // Unhooking waits for a mixing pass in progress; after it the audio thread is gone.
  if (hooked_) Mix_HookMusic(nullptr, nullptr);
  if (player_) delete_fluid_player(player_);
  port_.reset();
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

bool MusicEngine::LoadSoundFont(const QString& path) {
  bool loaded = false;
  if (synth_ && QFile::exists(path)) loaded = fluid_synth_sfload(synth_, QFile::encodeName(path).constData(), 1) >= 0;
  ready_.store(true, std::memory_order_release);
  return loaded;
}

std::uint64_t MusicEngine::Load(const QByteArray& song, std::unique_ptr<AlsaMidiOutput> port) {
  Unload();
  std::lock_guard lock(mutex_);
  ended_ = false;
  const std::uint64_t generation = ++generation_;
  if (!synth_) return generation;
  player_ = new_fluid_player(synth_);
  if (!player_) return generation;
  fluid_player_add_mem(player_, song.constData(), static_cast<size_t>(song.size()));
  fluid_player_set_tick_callback(player_, &MusicEngine::OnTick, this);
  port_ = std::move(port);
  if (port_) {
    std::fill(std::begin(songChannelVolume_), std::end(songChannelVolume_), DefaultChannelVolume);
    fluid_player_set_playback_callback(player_, &MusicEngine::OnEvent, this);
    SendVolumeToPort();
  }
  return generation;
}

bool MusicEngine::HasSong() const {
  std::lock_guard lock(mutex_);
  return player_ != nullptr;
}

void MusicEngine::Play() {
  std::lock_guard lock(mutex_);
  if (!player_ || playing_) return;
  playing_ = true;
  fluid_player_play(player_);
}

void MusicEngine::Pause() {
  std::lock_guard lock(mutex_);
  if (!player_ || !playing_) return;
  playing_ = false;
  // The player keeps its tick; a later Play goes on from there.
  fluid_player_stop(player_);
  if (port_) port_->AllNotesOff();
  else fluid_synth_all_notes_off(synth_, -1);
}

void MusicEngine::Unload() {
  std::lock_guard lock(mutex_);
  ++generation_;
  playing_ = false;
  if (player_) {
    delete_fluid_player(player_);
    player_ = nullptr;
    if (synth_) fluid_synth_all_notes_off(synth_, -1);
  }
  if (port_) {
    port_->AllNotesOff();
    port_.reset();
  }
}

int MusicEngine::CurrentTick() const {
  std::lock_guard lock(mutex_);
  return player_ ? fluid_player_get_current_tick(player_) : 0;
}

void MusicEngine::SetVolume(int level) {
  std::lock_guard lock(mutex_);
  volume_ = std::clamp(level, 0, 255);
  if (synth_) fluid_synth_set_gain(synth_, FullVolumeGain * static_cast<float>(volume_) / 255.0f);
  if (port_) SendVolumeToPort();
}

void MusicEngine::SendVolumeToPort() {
  for (int channel = 0; channel < 16; ++channel) {
    const int value = songChannelVolume_[channel] * volume_ / 255;
    port_->Send(static_cast<uint8_t>(0xb0 | channel), 7, static_cast<uint8_t>(value));
  }
}

void MusicEngine::Render(void* engine, std::uint8_t* stream, int length) {
  // The mixer hands over a silent buffer; the clips are mixed on top afterwards.
  auto* self = static_cast<MusicEngine*>(engine);
  if (!self->IsReady()) return;
  std::lock_guard lock(self->mutex_);
  self->RenderLocked(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

void MusicEngine::RenderLocked(std::int16_t* samples, int frames) {
  fluid_synth_write_s16(synth_, frames, samples, 0, 2, samples, 1, 2);
  // A song the player could not take ends without reaching its last tick.
  if (player_ && playing_ && !ended_ && fluid_player_get_status(player_) == FLUID_PLAYER_DONE) ReportEnd();
}

int MusicEngine::OnTick(void* engine, int tick) {
  // Runs inside RenderLocked on the audio thread. The player reports its last tick well
  // before it calls itself done, so the next song follows without a pause.
  auto* self = static_cast<MusicEngine*>(engine);
  if (self->player_ && !self->ended_ && tick >= fluid_player_get_total_ticks(self->player_)) self->ReportEnd();
  return FLUID_OK;
}

void MusicEngine::ReportEnd() {
  ended_ = true;
  if (onEnd_) onEnd_(generation_.load());
}

int MusicEngine::OnEvent(void* engine, _fluid_midi_event_t* event) {
  auto* self = static_cast<MusicEngine*>(engine);
  if (!self->port_) return FLUID_OK;
  const int type = fluid_midi_event_get_type(event);
  const int channel = fluid_midi_event_get_channel(event) & 0x0f;
  const auto status = static_cast<uint8_t>(type | channel);
  switch (type) {
    case 0x80:
    case 0x90:
    case 0xa0:
      self->port_->Send(status, fluid_midi_event_get_key(event), fluid_midi_event_get_velocity(event));
      break;
    case 0xb0: {
      const int control = fluid_midi_event_get_control(event);
      int value = fluid_midi_event_get_value(event);
      if (control == 7) {
        // The music volume scales the song's own channel volumes.
        self->songChannelVolume_[channel] = value;
        value = value * self->volume_ / 255;
      }
      self->port_->Send(status, static_cast<uint8_t>(control), static_cast<uint8_t>(value));
      break;
    }
    case 0xc0:
      self->port_->Send(status, static_cast<uint8_t>(fluid_midi_event_get_program(event)));
      break;
    case 0xd0:
      // FluidSynth keeps the pressure where a program change keeps its number.
      self->port_->Send(status, static_cast<uint8_t>(fluid_midi_event_get_program(event)));
      break;
    case 0xe0: {
      const int pitch = fluid_midi_event_get_pitch(event);
      self->port_->Send(status, static_cast<uint8_t>(pitch & 0x7f), static_cast<uint8_t>((pitch >> 7) & 0x7f));
      break;
    }
    default:
      break;  // meta and system events stay with the player
  }
  return FLUID_OK;
}
