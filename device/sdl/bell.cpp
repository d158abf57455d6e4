#include "device/sdl/bell.h"

#include <SDL.h>
#include <dlfcn.h>

namespace dvx {
namespace {

constexpr int kRate = 22050;
constexpr int kPitch = 800;          // Hz, near the PC speaker's beep
constexpr int kLengthMs = 120;       // long enough to hear, short enough to type on
constexpr int16_t kLoudness = 6000;  // a quarter of full scale
// A bell rung while earlier ones still sound waits its turn, up to this many.
constexpr uint32_t kMostQueued = 4;

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints to the terminal every step of its search for a sound device
// that is not there. SDL loads it by name at run time, so the library it
// will use is the one loaded here; its error handler is told to keep quiet.
// The handle stays open: closing it could unload the library and the handler.
void QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(SayNothing);
}

}  // namespace

std::vector<int16_t> BellTone(int rate) {
  const int count = rate * kLengthMs / 1000;
  const int halfPeriod = std::max(rate / (2 * kPitch), 1);
  std::vector<int16_t> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    samples[static_cast<size_t>(i)] =
        (i / halfPeriod) % 2 == 0 ? kLoudness : static_cast<int16_t>(-kLoudness);
  return samples;
}

Bell::~Bell() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void Bell::Ring() {
  if (!tried_) {
    tried_ = true;
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) return;
    SDL_PauseAudioDevice(device_, 0);
  }
  if (device_ == 0) return;
  static const std::vector<int16_t> tone = BellTone(kRate);
  const auto bytes = static_cast<uint32_t>(tone.size() * sizeof(int16_t));
  if (SDL_GetQueuedAudioSize(device_) > kMostQueued * bytes) return;
  SDL_QueueAudio(device_, tone.data(), bytes);
}

}  // namespace dvx
