#pragma once
#include <functional>

namespace pinxel {

class SoundSystem;

// Hands out the sound subsystem the start-up loads. The first call may wait for the loading,
// which runs on a helper while the first picture is painted; it never loads anything itself.
using SoundSource = std::function<SoundSystem&()>;

}  // namespace pinxel
