#include "sound/WavePlayer.h"

#include "sound/AudioOutput.h"

#include <QDir>
#include <QFile>
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdexcept>

namespace pinxel {

namespace {

[[noreturn]] void ThrowLoadError(const QString& path, const QString& reason) {
  const QString text =
      QStringLiteral("Nelze načíst zvukový soubor \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason);
  throw std::runtime_error(text.toStdString());
}

}  // namespace

void WavePlayer::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

WavePlayer::WavePlayer() : m_output(AudioOutput::Acquire()), m_channel(m_output->ReserveChannel()) {}

WavePlayer::~WavePlayer() {
  // The channel is halted before the clip it plays is freed.
  m_output->ReleaseChannel(m_channel);
  m_chunk.reset();
}

void WavePlayer::Load(const QString& path) {
  Stop();
  m_chunk.reset();
  m_fileName = path;
  QFile file(path);
  if (!file.exists()) ThrowLoadError(path, QStringLiteral("soubor neexistuje"));
  if (!file.open(QIODevice::ReadOnly)) ThrowLoadError(path, QStringLiteral("soubor nelze otevřít"));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) ThrowLoadError(path, QStringLiteral("soubor nelze přečíst"));
  if (bytes.isEmpty()) ThrowLoadError(path, QStringLiteral("soubor je prázdný"));

  SDL_RWops* stream = SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size()));
  if (!stream) ThrowLoadError(path, QStringLiteral("nedostatek paměti"));
  if (m_output->IsAvailable()) {
    // Converted once to the output's format; the file is not read again.
    m_chunk.reset(Mix_LoadWAV_RW(stream, 1));
    if (!m_chunk) ThrowLoadError(path, QStringLiteral("soubor je poškozený nebo to není zvuk WAV"));
    // The conversion leaves the clip in a buffer sized for its widest step (several times
    // the clip); only the clip is kept. The mixer frees its own buffers with SDL_free.
    if (m_chunk->allocated && m_chunk->alen > 0) {
      if (void* tight = SDL_realloc(m_chunk->abuf, m_chunk->alen)) m_chunk->abuf = static_cast<Uint8*>(tight);
    }
    return;
  }
  // Without any output the clip is still checked, so a damaged file is reported the same.
  SDL_AudioSpec clipFormat;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(stream, 1, &clipFormat, &samples, &length))
    ThrowLoadError(path, QStringLiteral("soubor je poškozený nebo to není zvuk WAV"));
  SDL_FreeWAV(samples);
}

void WavePlayer::Start() {
  if (!m_chunk || m_channel < 0 || Mix_Playing(m_channel)) return;
  Mix_PlayChannel(m_channel, m_chunk.get(), 0);
}

void WavePlayer::Stop() {
  if (m_channel >= 0 && Mix_Playing(m_channel)) Mix_HaltChannel(m_channel);
}

bool WavePlayer::IsPlaying() const { return m_channel >= 0 && m_chunk && Mix_Playing(m_channel) != 0; }

}  // namespace pinxel
