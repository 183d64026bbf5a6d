#include "sound/MusicEngine.h"

#include "sound/AudioOutput.h"

#include <QFile>
#include <SDL_mixer.h>
#include <algorithm>
#include <fluidsynth.h>

namespace pinxel {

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
    : m_output(std::move(output)), m_onEnd(std::move(onEnd)) {
  SilenceFluidLog();
  std::fill(std::begin(m_songChannelVolume), std::end(m_songChannelVolume), DefaultChannelVolume);
  m_settings = new_fluid_settings();
  if (m_settings) {
    fluid_settings_setnum(m_settings, "synth.sample-rate", m_output->Frequency());
    fluid_settings_setstr(m_settings, "player.timing-source", "sample");
    fluid_settings_setint(m_settings, "synth.threadsafe-api", 1);
    // Only the instruments a song picks are read from the soundfont (a song uses a handful
    // of its hundreds), and dropped again when no channel plays them any more.
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    // Half the default voices, and half their memory: the busiest shipped song sounds 111
    // voices at once (the decaying notes included); what a song asks beyond this, the synth
    // takes from its quietest notes.
    fluid_settings_setint(m_settings, "synth.polyphony", 128);
    m_synth = new_fluid_synth(m_settings);
  }
  if (m_synth) fluid_synth_set_gain(m_synth, FullVolumeGain);
  if (m_synth && m_output->IsAvailable()) {
    Mix_HookMusic(&MusicEngine::Render, this);
    m_hooked = true;
  }
}

MusicEngine::~MusicEngine() {
  // Unhooking waits for a mixing pass in progress; after it the audio thread is gone.
  if (m_hooked) Mix_HookMusic(nullptr, nullptr);
  if (m_player) delete_fluid_player(m_player);
  m_port.reset();
  if (m_synth) delete_fluid_synth(m_synth);
  if (m_settings) delete_fluid_settings(m_settings);
}

bool MusicEngine::LoadSoundFont(const QString& path) {
  bool loaded = false;
  if (m_synth && QFile::exists(path)) loaded = fluid_synth_sfload(m_synth, QFile::encodeName(path).constData(), 1) >= 0;
  m_ready.store(true, std::memory_order_release);
  return loaded;
}

std::uint64_t MusicEngine::Load(const QByteArray& song, std::unique_ptr<AlsaMidiOutput> port) {
  Unload();
  std::lock_guard lock(m_mutex);
  m_ended = false;
  const std::uint64_t generation = ++m_generation;
  if (!m_synth) return generation;
  m_player = new_fluid_player(m_synth);
  if (!m_player) return generation;
  fluid_player_add_mem(m_player, song.constData(), static_cast<size_t>(song.size()));
  fluid_player_set_tick_callback(m_player, &MusicEngine::OnTick, this);
  m_port = std::move(port);
  if (m_port) {
    std::fill(std::begin(m_songChannelVolume), std::end(m_songChannelVolume), DefaultChannelVolume);
    fluid_player_set_playback_callback(m_player, &MusicEngine::OnEvent, this);
    SendVolumeToPort();
  }
  return generation;
}

bool MusicEngine::HasSong() const {
  std::lock_guard lock(m_mutex);
  return m_player != nullptr;
}

void MusicEngine::Play() {
  std::lock_guard lock(m_mutex);
  if (!m_player || m_playing) return;
  m_playing = true;
  fluid_player_play(m_player);
}

void MusicEngine::Pause() {
  std::lock_guard lock(m_mutex);
  if (!m_player || !m_playing) return;
  m_playing = false;
  // The player keeps its tick; a later Play goes on from there.
  fluid_player_stop(m_player);
  if (m_port)
    m_port->AllNotesOff();
  else
    fluid_synth_all_notes_off(m_synth, -1);
}

void MusicEngine::Unload() {
  std::lock_guard lock(m_mutex);
  ++m_generation;
  m_playing = false;
  if (m_player) {
    delete_fluid_player(m_player);
    m_player = nullptr;
    if (m_synth) fluid_synth_all_notes_off(m_synth, -1);
  }
  if (m_port) {
    m_port->AllNotesOff();
    m_port.reset();
  }
}

int MusicEngine::CurrentTick() const {
  std::lock_guard lock(m_mutex);
  return m_player ? fluid_player_get_current_tick(m_player) : 0;
}

void MusicEngine::SetVolume(int level) {
  std::lock_guard lock(m_mutex);
  m_volume = std::clamp(level, 0, 255);
  if (m_synth) fluid_synth_set_gain(m_synth, FullVolumeGain * static_cast<float>(m_volume) / 255.0f);
  if (m_port) SendVolumeToPort();
}

void MusicEngine::SendVolumeToPort() {
  for (int channel = 0; channel < 16; ++channel) {
    const int value = m_songChannelVolume[channel] * m_volume / 255;
    m_port->Send(static_cast<uint8_t>(0xb0 | channel), 7, static_cast<uint8_t>(value));
  }
}

void MusicEngine::Render(void* engine, std::uint8_t* stream, int length) {
  // The mixer hands over a silent buffer; the clips are mixed on top afterwards.
  auto* self = static_cast<MusicEngine*>(engine);
  if (!self->IsReady()) return;
  std::lock_guard lock(self->m_mutex);
  self->RenderLocked(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

void MusicEngine::RenderLocked(std::int16_t* samples, int frames) {
  fluid_synth_write_s16(m_synth, frames, samples, 0, 2, samples, 1, 2);
  // A song the player could not take ends without reaching its last tick.
  if (m_player && m_playing && !m_ended && fluid_player_get_status(m_player) == FLUID_PLAYER_DONE) ReportEnd();
}

int MusicEngine::OnTick(void* engine, int tick) {
  // Runs inside RenderLocked on the audio thread. The player reports its last tick well
  // before it calls itself done, so the next song follows without a pause.
  auto* self = static_cast<MusicEngine*>(engine);
  if (self->m_player && !self->m_ended && tick >= fluid_player_get_total_ticks(self->m_player)) self->ReportEnd();
  return FLUID_OK;
}

void MusicEngine::ReportEnd() {
  m_ended = true;
  if (m_onEnd) m_onEnd(m_generation.load());
}

int MusicEngine::OnEvent(void* engine, _fluid_midi_event_t* event) {
  auto* self = static_cast<MusicEngine*>(engine);
  if (!self->m_port) return FLUID_OK;
  const int type = fluid_midi_event_get_type(event);
  const int channel = fluid_midi_event_get_channel(event) & 0x0f;
  const auto status = static_cast<uint8_t>(type | channel);
  switch (type) {
    case 0x80:
    case 0x90:
    case 0xa0: self->m_port->Send(status, fluid_midi_event_get_key(event), fluid_midi_event_get_velocity(event)); break;
    case 0xb0: {
      const int control = fluid_midi_event_get_control(event);
      int value = fluid_midi_event_get_value(event);
      if (control == 7) {
        // The music volume scales the song's own channel volumes.
        self->m_songChannelVolume[channel] = value;
        value = value * self->m_volume / 255;
      }
      self->m_port->Send(status, static_cast<uint8_t>(control), static_cast<uint8_t>(value));
      break;
    }
    case 0xc0: self->m_port->Send(status, static_cast<uint8_t>(fluid_midi_event_get_program(event))); break;
    case 0xd0:
      // FluidSynth keeps the pressure where a program change keeps its number.
      self->m_port->Send(status, static_cast<uint8_t>(fluid_midi_event_get_program(event)));
      break;
    case 0xe0: {
      const int pitch = fluid_midi_event_get_pitch(event);
      self->m_port->Send(status, static_cast<uint8_t>(pitch & 0x7f), static_cast<uint8_t>((pitch >> 7) & 0x7f));
      break;
    }
    default: break;  // meta and system events stay with the player
  }
  return FLUID_OK;
}

}  // namespace pinxel
